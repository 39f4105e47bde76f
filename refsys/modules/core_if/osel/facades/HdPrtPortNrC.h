#pragma once
// A hardware port number of the port driver, 16 bits; 0xFFFF when none was
// given.

class HdPrtPortNrC {
public:
    static constexpr unsigned short Undef = 0xFFFF;

    constexpr HdPrtPortNrC() = default;
    constexpr HdPrtPortNrC(unsigned short value) : value_(value) {}
    constexpr operator unsigned short() const { return value_; }

    constexpr bool isUndef() const { return value_ == Undef; }
    // Taking int keeps a comparison with a plain number unambiguous.
    constexpr bool operator==(int value) const { return value_ == value; }
    constexpr bool operator!=(int value) const { return value_ != value; }
    constexpr bool operator<(int value) const { return value_ < value; }
    // Counts through the ports: adds one, gives the old number.
    HdPrtPortNrC operator++(int)
    {
        const HdPrtPortNrC old = *this;
        ++value_;
        return old;
    }

private:
    unsigned short value_ = Undef;
};
