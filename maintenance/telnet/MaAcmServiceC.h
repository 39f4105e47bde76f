#pragma once
// The service a maintenance login asks access for.

class MaAcmServiceC {
public:
    enum Enu : unsigned int { Undefined = 22 };

    MaAcmServiceC() : value_(Undefined) {}
    MaAcmServiceC(Enu value) : value_(value) {}
    MaAcmServiceC(MaAcmServiceC const& other) = default;
    MaAcmServiceC& operator=(MaAcmServiceC const& other) = default;
    MaAcmServiceC& operator=(Enu value)
    {
        value_ = value;
        return *this;
    }
    operator Enu() const { return value_; }

private:
    Enu value_;
};
