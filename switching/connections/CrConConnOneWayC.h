#pragma once
// A connection that carries the first endpoint's speech to the second.

#include "CrConConnPairC.h"

class CrConConnTwoWayC;

class CrConConnOneWayC : public CrConConnPairC {
public:
    explicit CrConConnOneWayC(unsigned connId);
    explicit CrConConnOneWayC(CrConConnTwoWayC const* twoWay);
    ~CrConConnOneWayC() override;

    using CrConConnectionC::create;
    // sender, receiver
    bool create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2) override;
    // Replaces an inactive two way by a one way from sender; deletes the two
    // way on success, leaves it rebuilt with the caller otherwise.
    bool create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* sender) override;
    bool activate(CrConErrorC& result) override;
    bool deactivate(CrConErrorC& result) override;
    void display() override;

protected:
    bool connectPath(CrConErrorC& result) override;
    void disconnectPath(CrConErrorC& result) override;
};
