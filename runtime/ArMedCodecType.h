#pragma once
// Codec and packet length of an IP call leg.

#include "HeapStr.h"

class ArMedCodecType {
public:
    enum Values : unsigned char { Undef = 0, G711a = 1, G711u = 2, G729 = 3, G722 = 4, T38 = 5 };

    // RTP payload types of RFC 3551 and the T.38 format name of SDP.
    static constexpr char const ArMedPayloadPCMA[] = "8";
    static constexpr char const ArMedPayloadPCMU[] = "0";
    static constexpr char const ArMedPayloadG729[] = "18";
    static constexpr char const ArMedPayloadG722[] = "9";
    static constexpr char const ArMedPayloadT38[] = "t38";

    constexpr ArMedCodecType() : value_(Undef) {}
    constexpr ArMedCodecType(Values value) : value_(value) {}
    constexpr ArMedCodecType(unsigned char value) : value_(value) {}

    bool operator==(Values value) const { return value_ == value; }
    operator unsigned char() const { return value_; }

    // "Undef" for 0 and unknown values.
    char const* toStr() const;
    // "Unspecified" for 0; false, out unchanged, for an unknown value.
    bool toStr(HeapStr& out) const;
    // Empty for 0 and unknown values.
    char const* toPayload() const;
    // The value whose name equals the text exactly, otherwise 0.
    bool fromStr(String const& text);

    // Both stop at T38 and answer the value after the step.
    ArMedCodecType& operator++();
    ArMedCodecType operator++(int);

private:
    unsigned char value_;
};

// Packet length in milliseconds.
class ArMedFrameLength {
public:
    enum Values : unsigned char { Undef = 0, Ms10 = 10, Ms20 = 20, Ms30 = 30, Ms40 = 40, Ms60 = 60 };

    constexpr ArMedFrameLength() : value_(Undef) {}
    constexpr ArMedFrameLength(Values value) : value_(value) {}

    ArMedFrameLength& operator=(Values value)
    {
        value_ = value;
        return *this;
    }
    operator unsigned char() const { return value_; }

private:
    unsigned char value_;
};

constexpr ArMedCodecType::Values defaultFaxCodec = ArMedCodecType::G711a;
constexpr ArMedFrameLength::Values defaultFaxFrLen = ArMedFrameLength::Ms20;
