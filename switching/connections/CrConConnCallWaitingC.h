#pragma once
// A party of a two way (the called, party 0) hears that another call
// waits: the two way is taken down and the call-waiting mixer joins the
// called party and its peer (party 1).

#include "CrConConnectionC.h"

class CrAcmCallWaitingC;

class CrConConnCallWaitingC : public CrConConnectionC {
public:
    explicit CrConConnCallWaitingC(CrConConnTwoWayC const* twoWay);
    ~CrConConnCallWaitingC() override;

    using CrConConnectionC::create;
    // Deletes the two way on success; leaves it rebuilt with the caller
    // otherwise.
    bool create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* called) override;
    bool activate(CrConErrorC& result) override;
    bool deactivate(CrConErrorC& result) override;
    void display() override;
    void cleanup() { releaseParties(); }

private:
    CrAcmCallWaitingC* myCallWaiting = nullptr;
};
