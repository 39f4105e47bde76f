#pragma once
// The music-on-hold source, one byte: 0 silence, 1 external music, 2 and 3
// internal music (the wave file), above 3 no music (the tone itself plays).

class CrMusicSourceC {
public:
    enum Values : unsigned char {
        Silence = 0,
        ExternalMusic = 1,
        InternalMusic = 2,
        InternalMusicSecond = 3,
        NoMusic = 4,
    };

    constexpr CrMusicSourceC() : value_(NoMusic) {}
    constexpr CrMusicSourceC(unsigned char value) : value_(value) {}
    constexpr CrMusicSourceC(Values value) : value_(static_cast<unsigned char>(value)) {}
    operator unsigned char() const { return value_; }
    CrMusicSourceC& operator=(CrMusicSourceC const&) = default;

private:
    unsigned char value_;
};
