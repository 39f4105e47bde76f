#pragma once
// Country code that selects tones and localisation files.

#include "SignalT.h"

class SmCountryEnum {
public:
    enum Values : unsigned char { Undef = 55 };  // no country given

    constexpr SmCountryEnum() : value_(Undef) {}
    constexpr SmCountryEnum(Values value) : value_(value) {}
    constexpr SmCountryEnum(unsigned char value) : value_(value) {}

    operator unsigned char() const { return value_; }

private:
    unsigned char value_;
};

// Signals carry the 8-bit code in a 32-bit field.
template <>
struct ArSignalFieldOf<SmCountryEnum> {
    using Raw = std::uint32_t;
    static Raw store(SmCountryEnum value) { return htonl(static_cast<unsigned char>(value)); }
    static SmCountryEnum load(Raw raw) { return SmCountryEnum(static_cast<unsigned char>(ntohl(raw))); }
};
