#include "CrConConnTwoWayC.h"

#include "CrConConnOneWayC.h"
#include "CrConConnPathC.h"

namespace {

const CrConConnPairC::KindS twoWay = {
    SwitchMonConnCreateTwoWay,
    SwitchMonConnActivateTwoWay,
    SwitchMonConnDeactivateTwoWay,
    "Failed to create two way connection, could not allocate resources",
    "Failed to create two way connection, could not activate connection",
    "Failed to activate two way connection, connection already active",
    "Failed to activate two way connection, could not connectTwoWay, SO %05u",
    "Failed to deactivate two way connection, connection already inactive",
};

}  // namespace

CrConConnTwoWayC::CrConConnTwoWayC(unsigned connId) : CrConConnPairC(connId, ConnectionTwoWay, twoWay) {}

CrConConnTwoWayC::CrConConnTwoWayC(CrConConnOneWayC const* oneWay) : CrConConnTwoWayC(oneWay->connId()) {}

CrConConnTwoWayC::~CrConConnTwoWayC()
{
    traceEvent(SwitchMonConnDeleteTwoWay);
    if (myActive) {
        CrConErrorC scratch;
        CrConConnTwoWayC::deactivate(scratch);
    }
}

bool CrConConnTwoWayC::create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2)
{
    return createPair(result, ace1, ace2);
}

bool CrConConnTwoWayC::activate(CrConErrorC& result) { return activatePair(result); }

bool CrConConnTwoWayC::deactivate(CrConErrorC& result) { return deactivatePair(result); }

void CrConConnTwoWayC::display() { displayPair("two way"); }

bool CrConConnTwoWayC::connectPath(CrConErrorC& result)
{
    return myConnPathP->connectTwoWay(result, this, myConnId);
}

void CrConConnTwoWayC::disconnectPath(CrConErrorC& result) { myConnPathP->disconnect(result); }
