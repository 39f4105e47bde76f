#include "CrConConnCallWaitingC.h"

#include "CrConConnIntrusionC.h"
#include "CrConConnTwoWayC.h"

#include "CrAcmCallWaitingC.h"
#include "CrConConnPathC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdio>

namespace {

const CrConConnectionC::FeatureTextsS texts = {
    SwitchMonConnActivateCallWaiting,
    SwitchMonConnDeactivateCallWaiting,
    "Failed to activate call waiting connection, connection already active",
    "Failed to create call waiting connection, could not allocate resources",
    crcon__intrusionTexts.connectFailed,
    "Failed to deactivate call waiting connection, connection is not active",
    "Failed to deactivate call waiting connection, could deallocate resource",
    false,
};

}  // namespace

CrConConnCallWaitingC::CrConConnCallWaitingC(CrConConnTwoWayC const* twoWay) : CrConConnectionC(twoWay->connId())
{
    myConnType = ConnectionCallWaiting;
}

CrConConnCallWaitingC::~CrConConnCallWaitingC()
{
    endParties(SwitchMonConnDeleteCallWaiting, true);
    delete myCallWaiting;
}

bool CrConConnCallWaitingC::create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* called)
{
    CrAceC* peer = crcon__peerOf(twoWay, called);
    traceEvent(SwitchMonConnCreateCallWaiting, crcon__objId(called));
    if (myCallWaiting == nullptr) myCallWaiting = new CrAcmCallWaitingC;
    if (!twoWay->deactivate(result)) {
        traceError("Failed to create call waiting connection, could not deactivate the two way connection");
        cleanup();
        return false;
    }
    if (CrConConnPathC* path = twoWay->getConnPath()) path->deallocate(result);
    twoWay->deletePath();
    if (!storeMixerParties(myCallWaiting, {called, peer})) {
        traceError("could not find connection path");
        result.setConnType(type());
        result.setObjId1(crcon__objId(called));
        result.setObjId2(crcon__objId(peer));
        result.setError(CrConErrorC::InternalError);
    } else if (CrConConnCallWaitingC::activate(result)) {
        delete twoWay;
        return true;
    } else {
        traceError("Failed to create call waiting connection, could not activate the call waiting connection");
    }
    // The two way is taken down by now: it is built again either way; the
    // caller's record keeps the cause.
    CrConErrorC scratch;
    if (!twoWay->create(scratch, twoWay->getAce1(), twoWay->getAce2()))
        traceError("Failed to rollback from call waiting to two way connection, could not create two way connection");
    cleanup();
    return false;
}

bool CrConConnCallWaitingC::activate(CrConErrorC& result) { return activateFeature(result, texts, 255); }

bool CrConConnCallWaitingC::deactivate(CrConErrorC& result) { return deactivateFeature(result, texts); }

void CrConConnCallWaitingC::display()
{
    CrAceC const* called = getSwitchObject(0);
    CrAceC const* peer = getSwitchObject(1);
    if (called == nullptr || peer == nullptr) return;
    char text[112];
    snprintf(text, sizeof text, "ConnId %010u : call waiting  called SO %05u  peer SO %05u", myConnId,
             unsigned(called->id()), unsigned(peer->id()));
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
}
