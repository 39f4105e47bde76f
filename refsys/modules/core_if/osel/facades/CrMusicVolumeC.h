#pragma once
// The music-on-hold volume, one byte, passed on unchanged.

class CrMusicVolumeC {
public:
    constexpr CrMusicVolumeC(unsigned char value = 0) : value_(value) {}
    operator unsigned char() const { return value_; }
    CrMusicVolumeC& operator=(CrMusicVolumeC const&) = default;
    CrMusicVolumeC& operator=(unsigned char value)
    {
        value_ = value;
        return *this;
    }

private:
    unsigned char value_;
};
