#pragma once
// A port number of the port driver, 16 bits.

class HdPrtPortNrC {
public:
    constexpr HdPrtPortNrC(unsigned short value = 0) : value_(value) {}
    constexpr operator unsigned short() const { return value_; }

private:
    unsigned short value_;
};
