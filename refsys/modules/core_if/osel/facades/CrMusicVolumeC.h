#pragma once
// The music-on-hold volume, one byte.

class CrMusicVolumeC {
public:
    constexpr CrMusicVolumeC(unsigned char value = 0) : value_(value) {}
    operator unsigned char() const { return value_; }
    CrMusicVolumeC& operator=(unsigned char value) { value_ = value; return *this; }
private:
    unsigned char value_;
};
