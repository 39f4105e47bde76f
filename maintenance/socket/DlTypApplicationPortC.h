#pragma once
// An application port: a 32-bit value that signals copy unchanged, read as
// a number through its low 16 bits.

enum DlTypApplicationPortEnum : unsigned {
    DlTypApplicationPortNone = 0,
    DlTypApplicationPortSwitchMonitor = 1077,
    DlTypApplicationPortDspMonitor = 1078,
};

class DlTypApplicationPortC {
public:
    DlTypApplicationPortC(DlTypApplicationPortEnum port = DlTypApplicationPortNone) : value_(port) {}
    DlTypApplicationPortC(unsigned short port) : value_(static_cast<DlTypApplicationPortEnum>(port)) {}
    DlTypApplicationPortC(DlTypApplicationPortC const& other) = default;

    DlTypApplicationPortC& operator=(DlTypApplicationPortC const& other)
    {
        if (this != &other)
            value_ = other.value_;
        return *this;
    }
    DlTypApplicationPortC& operator=(unsigned short port)
    {
        value_ = static_cast<DlTypApplicationPortEnum>(port);
        return *this;
    }

    operator unsigned short() const { return static_cast<unsigned short>(value_ & 0xFFFF); }
    // The whole 32-bit value, as signals carry it.
    unsigned int getValue() const { return value_; }

private:
    DlTypApplicationPortEnum value_;
};
