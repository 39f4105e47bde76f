#pragma once
// Port reference of a terminal; 0 is undefined but valid.

#include "ArIdentifierT.h"

class SmPortReferenceC : public ArIdentifierT<SmPortReferenceC, unsigned short, 4095> {
public:
    static constexpr unsigned short Undef = 0;

    constexpr SmPortReferenceC() : ArIdentifierT(Undef) {}
    constexpr SmPortReferenceC(unsigned short value) : ArIdentifierT(value) {}

    static constexpr bool isValid(unsigned short value) { return value <= 4095; }
    bool isValid() const { return isValid(value_); }
    bool isUndef() const { return value_ == Undef; }
    void setUndef() { value_ = Undef; }
};

// The port reference as the plain number that signals and traces carry.
inline unsigned short smPortNumber(SmPortReferenceC const& portRef) { return portRef; }
