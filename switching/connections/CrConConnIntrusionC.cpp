#include "CrConConnIntrusionC.h"

#include "CrConConnTwoWayC.h"

#include "CrAcmIntrusionC.h"
#include "CrConConnPathC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdio>

const CrConConnectionC::FeatureTextsS crcon__intrusionTexts = {
    SwitchMonConnActivateIntrusion,
    SwitchMonConnDeactivateIntrusion,
    "Failed to activate intrusion connection, connection already active",
    "Failed to activate intrusion connection, could not allocate resources",
    "Failed to activate intrusion connection, could not connectTwoWay, SO %05u",
    "Failed to deactivate intrusion connection, connection is not active",
    "Failed to deactivate intrusion connection, could not deallocate path",
    false,
};

CrAceC* crcon__peerOf(CrConConnTwoWayC const* twoWay, CrAceC const* ace)
{
    CrAceC* first = twoWay->getAce1();
    return first == ace ? twoWay->getAce2() : first;
}

void crcon__displayIntrusion(CrConConnectionC const& connection)
{
    static char const* const heads[] = {"Intruder", "Intrudee", "Peer"};
    static const unsigned char parties[] = {2, 0, 1};
    for (unsigned i = 0; i < 3; ++i) {
        CrAceC const* ace = connection.getSwitchObject(parties[i]);
        if (ace == nullptr) continue;
        char text[96];
        snprintf(text, sizeof text, "ConnId %010u : intrusion  %s SO %05u", connection.connId(), heads[i],
                 unsigned(ace->id()));
        CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
    }
}

CrConConnIntrusionC::CrConConnIntrusionC(CrConConnTwoWayC const* twoWay) : CrConConnectionC(twoWay->connId())
{
    myConnType = ConnectionIntrusion;
}

CrConConnIntrusionC::~CrConConnIntrusionC()
{
    endParties(SwitchMonConnDeleteIntrusion, true);
    delete myIntrusion;
}

bool CrConConnIntrusionC::create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* intruder, CrAceC* intrudee)
{
    const unsigned short intruderId = crcon__objId(intruder);
    const unsigned short intrudeeId = crcon__objId(intrudee);
    traceEvent(SwitchMonConnCreateIntrusion, intruderId, intrudeeId);
    if (myIntrusion == nullptr) myIntrusion = new CrAcmIntrusionC;
    myIntrusion->setSilentIntrusion(false);
    if (!twoWay->deactivate(result)) {
        traceError("Failed to create Intrusion connection, could not deactivate the two way connection");
        cleanup();
        return false;
    }
    if (CrConConnPathC* path = twoWay->getConnPath()) path->deallocate(result);
    twoWay->deletePath();
    if (!storeMixerParties(myIntrusion, {intrudee, crcon__peerOf(twoWay, intrudee), intruder})) {
        traceError("could not find connection path");
        result.setConnType(type());
        result.setObjId1(intruderId);
        result.setObjId2(intrudeeId);
        result.setError(CrConErrorC::InternalError);
    } else if (CrConConnIntrusionC::activate(result)) {
        delete twoWay;
        return true;
    } else {
        traceError("Failed to create Intrusion connection, could not activate the intrusion connection");
    }
    // The two way is taken down by now: it is built again either way.
    if (!twoWay->create(result, twoWay->getAce1(), twoWay->getAce2()))
        traceError("Failed to rollback from conference connection to two way connection");
    cleanup();
    return false;
}

bool CrConConnIntrusionC::activate(CrConErrorC& result)
{
    return activateFeature(result, crcon__intrusionTexts, 255);
}

bool CrConConnIntrusionC::deactivate(CrConErrorC& result) { return deactivateFeature(result, crcon__intrusionTexts); }

void CrConConnIntrusionC::display() { crcon__displayIntrusion(*this); }
