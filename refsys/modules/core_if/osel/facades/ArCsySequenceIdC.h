#pragma once
// The music-on-hold sequence identifier, one byte.

class ArCsySequenceIdC {
public:
    constexpr ArCsySequenceIdC(unsigned char value = 0) : value_(value) {}
    operator unsigned char() const { return value_; }
    ArCsySequenceIdC& operator=(unsigned char value) { value_ = value; return *this; }
private:
    unsigned char value_;
};
