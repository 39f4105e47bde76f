#include "CrConConnTwoWayC.h"

#include "CrConConnAnnouncementC.h"
#include "CrConConnCallWaitingC.h"
#include "CrConConnConferenceC.h"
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

CrConConnTwoWayC::CrConConnTwoWayC(CrConConnConferenceC const* conference) : CrConConnTwoWayC(conference->connId())
{
}

CrConConnTwoWayC::CrConConnTwoWayC(CrConConnAnnouncementC const* announcement)
    : CrConConnTwoWayC(announcement->connId())
{
}

CrConConnTwoWayC::CrConConnTwoWayC(CrConConnCallWaitingC const* callWaiting) : CrConConnTwoWayC(callWaiting->connId())
{
}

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

bool CrConConnTwoWayC::create(CrConErrorC& result, CrConConnConferenceC*& conference, CrAceC* leaving)
{
    CrAceC* p0 = conference->getSwitchObject(0);
    CrAceC* p1 = conference->getSwitchObject(1);
    CrAceC* p2 = conference->getSwitchObject(2);
    traceEvent(SwitchMonConnCreateTwoWayFromConference, crcon__objId(leaving));
    CrAceC* first = nullptr;
    CrAceC* second = nullptr;
    if (leaving != nullptr && leaving == p0) {
        first = p1;
        second = p2;
    } else if (leaving != nullptr && leaving == p1) {
        first = p0;
        second = p2;
    } else if (leaving != nullptr && leaving == p2) {
        first = p0;
        second = p1;
    } else {
        traceError("Failed to create two way connection from conference");
        crcon__connReport(20218, 0);
        return false;
    }
    delete conference;
    conference = nullptr;
    if (CrConConnTwoWayC::create(result, first, second)) return true;
    traceError("Failed to create two way connection, could not activate the new two way connection");
    return false;
}

bool CrConConnTwoWayC::create(CrConErrorC& result, CrConConnCallWaitingC* callWaiting)
{
    CrAceC* peer = callWaiting->getSwitchObject(1);
    CrAceC* called = callWaiting->getSwitchObject(0);
    traceEvent(SwitchMonConnCreateTwoWayFromCallWaiting, crcon__objId(peer), crcon__objId(called));
    if (!callWaiting->deactivate(result)) {
        traceError("Failed to create two way connection, could not deactivate the call waiting connection");
        return false;
    }
    if (CrConConnTwoWayC::create(result, peer, called)) {
        delete callWaiting;
        return true;
    }
    traceError("Failed to create two way connection, could not activate the new two way connection");
    CrConErrorC scratch;
    callWaiting->activate(scratch);
    return false;
}

bool CrConConnTwoWayC::activate(CrConErrorC& result) { return activatePair(result); }

bool CrConConnTwoWayC::deactivate(CrConErrorC& result) { return deactivatePair(result); }

void CrConConnTwoWayC::display() { displayPair("two way"); }

bool CrConConnTwoWayC::connectPath(CrConErrorC& result)
{
    return myConnPathP->connectTwoWay(result, this, myConnId);
}

void CrConConnTwoWayC::disconnectPath(CrConErrorC& result) { myConnPathP->disconnect(result); }
