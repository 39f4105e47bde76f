#pragma once
// The music-on-hold source, one byte.

class CrMusicSourceC {
public:
    constexpr CrMusicSourceC(unsigned char value = 0) : value_(value) {}
    operator unsigned char() const { return value_; }
    CrMusicSourceC& operator=(CrMusicSourceC const&) = default;
private:
    unsigned char value_;
};
