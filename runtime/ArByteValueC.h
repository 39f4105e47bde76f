#pragma once
// Base of the plain one-byte value classes: a byte in, the byte out.

class ArByteValueC {
public:
    constexpr operator unsigned char() const { return value_; }

protected:
    constexpr explicit ArByteValueC(unsigned char value) : value_(value) {}

    unsigned char value_;
};
