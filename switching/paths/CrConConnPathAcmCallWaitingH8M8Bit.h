#pragma once
// The path between an endpoint and one party of a call-waiting mixer:
// the endpoint's accesses first, then the mixer. The peer (position 1)
// is not connected to the channel's read slot: the mixer makes it
// receive the called party directly.

#include "CrConConnPathAcmH8M8Bit.h"

class CrConConnPathAcmCallWaitingH8M8Bit : public CrConConnPathAcmH8M8Bit {
public:
    CrConConnPathAcmCallWaitingH8M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace);

    bool connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;

protected:
    CrConConnPathAcmCallWaitingH8M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace,
                                       char const* noteName);

    // How a kind of party path connects both ways with the endpoint first.
    struct EndpointFirstS {
        CrAcsTypeEnum partnerType;
        unsigned noMixerPlace;
        // 0: a missing mixer does not stop the connect.
        unsigned noMixerStopPlace;
        // Position that receives directly rather than from the channel.
        unsigned char directParty;
        bool accessNotes;
    };
    bool connectEndpointFirst(CrConErrorC& result, CrConConnectionC* connection, unsigned connId,
                              EndpointFirstS const& kind);
};
