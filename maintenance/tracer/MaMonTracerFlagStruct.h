#pragma once
// A set of channel numbers 0 to 63: the word of channels 32 to 63 first,
// then that of channels 0 to 31, as the trace-channel signals carry them.

class MaMonTracerFlagStruct {
public:
    MaMonTracerFlagStruct() : high_(0), low_(0) {}
    MaMonTracerFlagStruct(unsigned char const* channels, unsigned short count);
    MaMonTracerFlagStruct(unsigned int high, unsigned int low) : high_(high), low_(low) {}

    // Numbers of 64 and above are never members.
    bool getBit(unsigned char channel) const;
    void setBit(unsigned char channel);
    void getBitSet(unsigned int& high, unsigned int& low) const
    {
        high = high_;
        low = low_;
    }

private:
    unsigned int high_;
    unsigned int low_;
};
