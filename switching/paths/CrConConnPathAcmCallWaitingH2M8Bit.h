#pragma once
// The path between an endpoint on an H2M slot and one party of a
// call-waiting mixer: the endpoint's accesses first, then the mixer.

#include "CrConConnPathAcmH2M8Bit.h"

class CrConConnPathAcmCallWaitingH2M8Bit : public CrConConnPathAcmH2M8Bit {
public:
    CrConConnPathAcmCallWaitingH2M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace);

    bool connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    void disconnectSend(CrConErrorC& result) override;
    void disconnectReceive(CrConErrorC& result) override;
};
