#pragma once
// The path between an endpoint on an H2M slot and one party of an
// announcement mixer, used one way per party: the announcer (position 0)
// transmits to the mixer (connectReceive), each listener receives from it
// (connectSend). The mixer reaches the endpoint's H2M slot directly.

#include "CrConConnPathAcmH2M8Bit.h"

class CrConConnPathAcmAnnouncementH2M8Bit : public CrConConnPathAcmH2M8Bit {
public:
    CrConConnPathAcmAnnouncementH2M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace);

    bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    void disconnect(CrConErrorC& result) override;
    void disconnectSend(CrConErrorC& result) override;
    void disconnectReceive(CrConErrorC& result) override;
    bool removeAceWriteAccess(CrAceC* ace) override;
    bool removeAceReadAccess(CrAceC* ace) override;
    bool restoreAceReadAccess(CrAceC* ace) override;
    bool restoreAceWriteAccess(CrAceC* ace) override;

private:
    // The mixer's setAccess and connect, then the endpoint's access and
    // side of that direction.
    bool joinDirection(CrConErrorC& result, CrConConnectionC* connection, unsigned connId, bool send);
};
