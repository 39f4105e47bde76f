#pragma once
// A connection that joins two endpoints in both directions.

#include "CrConConnPairC.h"

class CrConConnOneWayC;

class CrConConnTwoWayC : public CrConConnPairC {
public:
    explicit CrConConnTwoWayC(unsigned connId);
    explicit CrConConnTwoWayC(CrConConnOneWayC const* oneWay);
    ~CrConConnTwoWayC() override;

    using CrConConnectionC::create;
    bool create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2) override;
    bool activate(CrConErrorC& result) override;
    bool deactivate(CrConErrorC& result) override;
    void display() override;

protected:
    bool connectPath(CrConErrorC& result) override;
    void disconnectPath(CrConErrorC& result) override;

private:
    // The one way made from this one takes its path away.
    friend class CrConConnOneWayC;
};
