#include "CrConConnOneWayC.h"

#include "CrConConnPathC.h"
#include "CrConConnTwoWayC.h"
#include "MaAllAsynchFacadeC.h"

namespace {

const CrConConnPairC::KindS oneWay = {
    SwitchMonConnCreateOneWay,
    SwitchMonConnActivateOneWay,
    SwitchMonConnDeactivateOneWay,
    "Failed to create one way connection, could not allocate resources",
    "Failed to create One Way Connection, Could not activate the connection",
    "Failed to activate one way connection, connection already active",
    "Failed to activate two way connection, could not connectOneWay, SO %05u",
    "Failed to deactivate one way connection, connection already inactive",
};

const unsigned short strangerReport = 20218;

}  // namespace

CrConConnOneWayC::CrConConnOneWayC(unsigned connId) : CrConConnPairC(connId, ConnectionOneWay, oneWay) {}

CrConConnOneWayC::CrConConnOneWayC(CrConConnTwoWayC const* twoWay) : CrConConnOneWayC(twoWay->connId()) {}

CrConConnOneWayC::~CrConConnOneWayC()
{
    traceEvent(SwitchMonConnDeleteOneWay);
    for (CrAceC* ace : {myAce1P.get(), myAce2P.get()})
        if (ace != nullptr) ace->restoreAceAnalogConnectionState();
    if (myActive) {
        CrConErrorC scratch;
        CrConConnOneWayC::deactivate(scratch);
    }
}

bool CrConConnOneWayC::create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2)
{
    return createPair(result, ace1, ace2);
}

bool CrConConnOneWayC::create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* sender)
{
    // The two way is expected inactive: its path goes without a disconnect.
    twoWay->deletePath();
    CrAceC* first = twoWay->getAce1();
    CrAceC* second = twoWay->getAce2();
    if (sender != first) {
        if (sender != second)
            MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, strangerReport, 0, 0, 0, 0, ArNodeIdC());
        std::swap(first, second);
    }
    if (CrConConnOneWayC::create(result, first, second)) {
        traceEvent(SwitchMonConnCreateOneWayFromTwoWay, first->id(), second->id());
        delete twoWay;
        return true;
    }
    traceError("Failed to create one way connection, could not create the one way connection");
    CrConErrorC scratch;
    if (!twoWay->create(scratch, first, second)) traceError("Rollback from One Way to Two Way Connection failed");
    return false;
}

bool CrConConnOneWayC::activate(CrConErrorC& result) { return activatePair(result); }

bool CrConConnOneWayC::deactivate(CrConErrorC& result) { return deactivatePair(result); }

void CrConConnOneWayC::display() { displayPair("one way"); }

bool CrConConnOneWayC::connectPath(CrConErrorC& result)
{
    return myConnPathP->connectSend(result, this, myConnId);
}

void CrConConnOneWayC::disconnectPath(CrConErrorC& result) { myConnPathP->disconnectSend(result); }
