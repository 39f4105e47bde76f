#pragma once
// The access-control process's verdict on a login: 0 to 9 let the user in.

class MaAcmReturnCodeC {
public:
    enum Enu : unsigned int { NoAnswer = 27 };

    MaAcmReturnCodeC(Enu value) : value_(value) {}
    MaAcmReturnCodeC(MaAcmReturnCodeC const& other) = default;
    MaAcmReturnCodeC& operator=(MaAcmReturnCodeC const& other)
    {
        if (this != &other)
            value_ = other.value_;
        return *this;
    }
    MaAcmReturnCodeC& operator=(unsigned short value)
    {
        value_ = static_cast<Enu>(value);
        return *this;
    }
    bool isOk() const { return value_ <= 9; }
    unsigned int getValue() const { return value_; }

private:
    Enu value_;
};
