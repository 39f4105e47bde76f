#pragma once
// The path between an endpoint and one party of an announcement mixer,
// used one way per party: the announcer (position 0) transmits onto the
// channel's right end (connectReceive), each listener receives the
// announcer's slot directly (connectSend), which the mixer hands to it
// through setRxTs.

#include "CrConConnPathAcmC.h"

class CrConConnPathAcmAnnouncementH8M8Bit : public CrConConnPathAcmC {
public:
    CrConConnPathAcmAnnouncementH8M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace);

    bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    void disconnectSend(CrConErrorC& result) override;
    void disconnectReceive(CrConErrorC& result) override;
    bool allocate(CrConErrorC& result) override;
    bool deallocate(CrConErrorC& result) override;

private:
    // The announcer's transmit side keeps its slot where it is.
    bool handsOverOnRestore() const override { return false; }
    // A listener hears the announcer's slot, once the mixer gave it.
    CrConChannelEndC restoredReadEnd() const override;
};
