#pragma once
// A port identifier of the port driver, 16 bits.

class HdPrtIdC {
public:
    constexpr HdPrtIdC(unsigned short value = 0) : value_(value) {}
    constexpr operator unsigned short() const { return value_; }

private:
    unsigned short value_;
};
