#pragma once
// The path between an endpoint and one party of a conference mixer, and
// the base of the call-waiting and intrusion paths. Each connect hands
// the party's channel end to the mixer, lets the mixer connect it and
// takes the endpoint's accesses; disconnecting undoes both.

#include "CrConConnPathAcmC.h"

class CrConConnPathAcmH8M8Bit : public CrConConnPathAcmC {
public:
    CrConConnPathAcmH8M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace);

    bool connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    void disconnect(CrConErrorC& result) override;
    void disconnectSend(CrConErrorC& result) override;
    void disconnectReceive(CrConErrorC& result) override;
    bool allocate(CrConErrorC& result) override;
    bool deallocate(CrConErrorC& result) override;

protected:
    CrConConnPathAcmH8M8Bit(unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace, char const* noteName);

    // A silent intruder's endpoint is left alone.
    bool silentIntruder() const;
};
