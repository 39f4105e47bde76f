#pragma once
// Endpoint of an FSK sender port.

#include "CrAceC.h"

class CrAceFskSenderC : public CrAceC {
    using CrAceC::CrAceC;
public:
    virtual void treatFskMsgSent(CrConErrorC& result, bool sent) = 0;
};
