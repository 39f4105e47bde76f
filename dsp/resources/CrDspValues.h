#pragma once
// Small value classes of the DSP manager: the resource kinds, what a DSP
// is (firmware image, chip, type, location, build, SVM mode) and two
// settings of the manager. Each wraps one unsigned integer; nothing checks
// a value's range, only toStr tells a value that has no text.

class HeapStr;

class CrDspResourceEnumC {
public:
    enum Values : unsigned short {
        Conference = 0,
        CallWaiting = 1,
        Intrusion = 2,
        ToneGenerator = 3,
        ToneDetector = 4,
        DialToneDetector = 5,
        DectProcessing = 6,
        RtpG711 = 7,
        RtpG711Srtp = 8,
        RtpG729 = 9,
        RtpG729Srtp = 10,
        WaveG729G711 = 11,
        WaveG729 = 12,
        WaveG711 = 13,
        SimpleConnect = 14,
        SimpleDectConnect = 15,
        TempSensor = 16,
        Gpio = 17,
        G711RChannel = 18,
        QIRT7SimpleConnect = 19,
        FskReceiver = 20,
        FskSender = 21,
        CongToneDetector = 22,
        RobustToneDetector = 23,
        T38Processing = 24,
        DualToneDetector = 25,
        AnalogModem = 26,
        AudioMixer = 27,
        MFToneGenerator = 28,
        MFToneDetector = 29,
        Undef = 0xFFFF,
    };
    // Kinds 0 to 29: one pool and one counter each.
    static const unsigned short count = 30;

    CrDspResourceEnumC() = default;
    CrDspResourceEnumC(Values value) : myValue(value) {}
    CrDspResourceEnumC(unsigned short value) : myValue(value) {}
    CrDspResourceEnumC(CrDspResourceEnumC const&) = default;
    CrDspResourceEnumC& operator=(CrDspResourceEnumC const& other)
    {
        if (this != &other) myValue = other.myValue;
        return *this;
    }

    bool operator==(CrDspResourceEnumC const& other) const { return myValue == other.myValue; }
    bool operator==(Values value) const { return myValue == value; }
    bool operator!=(Values value) const { return myValue != value; }
    operator unsigned short() const { return myValue; }
    bool toStr(HeapStr& out) const;

private:
    unsigned short myValue = Undef;
};

class CrDspCompileCodeEnumC {
public:
    enum Values : unsigned char { QIRT7 = 21, FpgaPacketInterface = 22, Undef = 255 };

    CrDspCompileCodeEnumC() = default;
    CrDspCompileCodeEnumC(Values value) : myValue(value) {}
    CrDspCompileCodeEnumC(unsigned char value) : myValue(value) {}
    CrDspCompileCodeEnumC(CrDspCompileCodeEnumC const&) = default;
    CrDspCompileCodeEnumC& operator=(CrDspCompileCodeEnumC const& other)
    {
        if (this != &other) myValue = other.myValue;
        return *this;
    }
    operator unsigned char() const { return myValue; }
    HeapStr& toStr(HeapStr& out) const;

private:
    unsigned char myValue = Undef;
};

class CrDspVersionEnumC {
public:
    enum Values : unsigned char { C5402 = 0, C5409 = 1, C5409A = 2, VC5507 = 3, C5509A = 4, Fpga = 15, Undef = 255 };

    CrDspVersionEnumC() = default;
    CrDspVersionEnumC(Values value) : myValue(value) {}
    CrDspVersionEnumC(unsigned char value) : myValue(value) {}
    CrDspVersionEnumC(CrDspVersionEnumC const&) = default;
    CrDspVersionEnumC& operator=(CrDspVersionEnumC const& other)
    {
        if (this != &other) myValue = other.myValue;
        return *this;
    }
    operator unsigned char() const { return myValue; }
    bool toStr(HeapStr& out) const;

private:
    unsigned char myValue = Undef;
};

enum DspTypeEnu : unsigned { DspTypeCentral = 0, DspTypeModule = 1 };

class CrDspTypeEnumC {
public:
    enum Values : unsigned short { Central = 0, Module = 1, Undef = 0xFFFF };

    CrDspTypeEnumC() = default;
    CrDspTypeEnumC(Values value) : myValue(value) {}
    CrDspTypeEnumC(unsigned short value) : myValue(value) {}
    CrDspTypeEnumC(CrDspTypeEnumC const&) = default;
    CrDspTypeEnumC& operator=(CrDspTypeEnumC const& other)
    {
        if (this != &other) myValue = other.myValue;
        return *this;
    }
    CrDspTypeEnumC& operator=(Values value)
    {
        myValue = value;
        return *this;
    }
    bool operator==(Values value) const { return myValue == value; }
    operator unsigned short() const { return myValue; }
    operator DspTypeEnu() const { return static_cast<DspTypeEnu>(myValue); }

private:
    unsigned short myValue = Undef;
};

enum SlotTypeEnum : unsigned { SlotBaseplate = 0 };

class CrDspLocationEnumC {
public:
    enum Values : unsigned short { Baseplate = 0, Slot1 = 1, Slot7 = 7, Undef = 0xFFFF };

    CrDspLocationEnumC() = default;
    CrDspLocationEnumC(Values value) : myValue(value) {}
    CrDspLocationEnumC(unsigned short value) : myValue(value) {}
    CrDspLocationEnumC(CrDspLocationEnumC const&) = default;
    CrDspLocationEnumC& operator=(CrDspLocationEnumC const& other)
    {
        if (this != &other) myValue = other.myValue;
        return *this;
    }
    bool operator==(CrDspLocationEnumC const& other) const { return myValue == other.myValue; }
    bool operator==(Values value) const { return myValue == value; }
    operator unsigned short() const { return myValue; }
    operator SlotTypeEnum() const { return static_cast<SlotTypeEnum>(myValue); }
    bool toStr(HeapStr& out) const;

private:
    unsigned short myValue = Undef;
};

// One byte with a default: the software build and SVM mode of a DSP, the
// manager's VoIP mode and the tail length of the RTP line echo canceller.
template <typename Tag, unsigned char Default>
class CrDspByteT {
public:
    CrDspByteT() = default;
    CrDspByteT(typename Tag::Values value) : myValue(value) {}
    CrDspByteT(unsigned char value) : myValue(value) {}
    CrDspByteT(CrDspByteT const&) = default;
    CrDspByteT& operator=(CrDspByteT const& other)
    {
        if (this != &other) myValue = other.myValue;
        return *this;
    }
    bool operator==(typename Tag::Values value) const { return myValue == value; }
    operator unsigned char() const { return myValue; }

private:
    unsigned char myValue = Default;
};

struct SmDspBuildTag {
    enum Values : unsigned char { Default = 0 };
};
struct SmSVMModeTag {
    enum Values : unsigned char { Off = 0, On = 1 };
};
struct SmVoIPModeTag {
    // G.711 RTP kinds tried: none, 7, 9, 7 then 8, 9 then 10.
    enum Values : unsigned char { None = 0, G711 = 1, G729 = 2, G711Srtp = 3, G729Srtp = 4, Keep = 255 };
};
struct SmRtpLecTailLengthTag {
    // A tail of 32 << value milliseconds.
    enum Values : unsigned char { Tail32ms = 0, Tail64ms = 1, Tail128ms = 2 };
};

using SmDspBuildC = CrDspByteT<SmDspBuildTag, 0>;
using SmSVMModeC = CrDspByteT<SmSVMModeTag, 0>;
using SmVoIPModeC = CrDspByteT<SmVoIPModeTag, 0>;
using SmRtpLecTailLengthC = CrDspByteT<SmRtpLecTailLengthTag, 1>;
