#pragma once
// The path between an endpoint on an H2M slot and one party of an
// intrusion mixer. On a silent intrusion only the intruder's endpoint
// (position 2) is given accesses and connected.

#include "CrConConnPathAcmH2M8Bit.h"

class CrConConnPathAcmIntrusionH2M8Bit : public CrConConnPathAcmH2M8Bit {
public:
    CrConConnPathAcmIntrusionH2M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace);

    bool connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    void disconnectSend(CrConErrorC& result) override;
    void disconnectReceive(CrConErrorC& result) override;
    // The H2M slot of the mixer's other party: the intrudee's endpoint
    // gets the peer's, the peer's the intrudee's.
    bool getPeerH2MHwTs(CrAceC* ace, unsigned char& highway, unsigned char& slot) override;
};
