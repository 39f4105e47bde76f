#pragma once
// The path between an endpoint and one party of an intrusion mixer. The
// peer (position 1) hears the intrudee directly; a silent intruder's
// endpoint is neither given an access nor connected: its path only hands
// its channel end to the mixer.

#include "CrConConnPathAcmCallWaitingH8M8Bit.h"

class CrConConnPathAcmIntrusionH8M8Bit : public CrConConnPathAcmCallWaitingH8M8Bit {
public:
    CrConConnPathAcmIntrusionH8M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace);

    bool connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;

    // A channel built and kept by the connection; never freed here.
    void setConChannel(CrConChannelC* channel);
};
