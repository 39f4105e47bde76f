#pragma once
// Virtual port number: the virtual IP-phone and SIP-subscriber ports.

class SmVirtualPortNrC {
public:
    enum Values : unsigned char { IpPhone = 7, SipSubscriber = 8, Undef = 9 };

    constexpr SmVirtualPortNrC() : value_(Undef) {}
    constexpr SmVirtualPortNrC(Values value) : value_(value) {}
    constexpr SmVirtualPortNrC(unsigned char value) : value_(value) {}

    operator unsigned char() const { return value_; }
    bool isUndef() const { return value_ == Undef; }

private:
    unsigned char value_;
};
