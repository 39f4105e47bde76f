#pragma once
// Endpoint of an analog modem port.

#include "CrAceC.h"

class CrAceAnalogModemC : public CrAceC {
    using CrAceC::CrAceC;
public:
    virtual bool analogModemUpdateDisconnectV42(CrConErrorC& result) = 0;
    virtual void delayStartModemTmoExpired() = 0;
    virtual void setCallDirection(unsigned char direction) = 0;
};
