#pragma once
// The warn-tone setting of the conference, intrusion and call-waiting
// tones, one byte.

class CrConfToneC {
public:
    enum Values : unsigned char {
        FullCadence = 0,
        Off = 1,
        OneCycle = 2,
    };

    constexpr CrConfToneC(unsigned char value = 0) : value_(value) {}
    operator unsigned char() const { return value_; }
    CrConfToneC& operator=(CrConfToneC const&) = default;

private:
    unsigned char value_;
};
