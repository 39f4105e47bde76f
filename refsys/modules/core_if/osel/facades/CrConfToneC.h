#pragma once
// A conference or warning tone setting, one byte.

class CrConfToneC {
public:
    constexpr CrConfToneC(unsigned char value = 0) : value_(value) {}
    operator unsigned char() const { return value_; }
    CrConfToneC& operator=(CrConfToneC const&) = default;
private:
    unsigned char value_;
};
