#include "CrConConnPairC.h"

#include "CrConConnPathC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdio>

CrConConnPairC::CrConConnPairC(unsigned connId, ConnectionEnum type, KindS const& kind)
    : CrConConnectionC(connId), myKind(kind)
{
    myConnType = type;
}

CrConConnPairC::~CrConConnPairC() { deletePath(); }

void CrConConnPairC::deletePath()
{
    delete myConnPathP;
    myConnPathP = nullptr;
}

bool CrConConnPairC::createPair(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2)
{
    myAce1P = ace1;
    myAce2P = ace2;
    const unsigned short id1 = crcon__objId(myAce1P);
    const unsigned short id2 = crcon__objId(myAce2P);
    // A missing endpoint gets no path rather than one that would read it.
    if (ace1 == nullptr || ace2 == nullptr || myConnPathP != nullptr ||
        !CrConConnPathC::evaluatePath(myConnId, ace1, ace2, myConnPathP) || myConnPathP == nullptr) {
        traceError("could not find connection path");
        result.setConnType(type());
        result.setObjId1(id1);
        result.setObjId2(id2);
        result.setError(CrConErrorC::InternalError);
        return false;
    }
    if (!myConnPathP->allocate(result)) {
        traceError(myKind.allocateFailed);
        result.setConnType(type());
        result.setObjId1(id1);
        result.setObjId2(id2);
        return false;
    }
    traceEvent(myKind.createEvent, id1, id2);
    if (!activatePair(result)) {
        traceError(myKind.activateFailed);
        result.setObjId1(id1);
        result.setObjId2(id2);
        return false;
    }
    return true;
}

bool CrConConnPairC::activatePair(CrConErrorC& result)
{
    if (myActive) {
        wrongState(result, myKind.alreadyActive);
        return false;
    }
    const unsigned short id1 = crcon__objId(myAce1P);
    traceEvent(myKind.activateEvent, id1, crcon__objId(myAce2P));
    // Without a path (a conversion took it) there is nothing to connect.
    if (myConnPathP == nullptr) result.setError(CrConErrorC::InternalError);
    if (myConnPathP == nullptr || !myConnPathP->allocate(result) || !connectPath(result)) {
        traceError(myKind.connectFailed, id1);
        result.setConnType(type());
        result.setConnId(myConnId);
        return false;
    }
    myActive = true;
    return true;
}

bool CrConConnPairC::deactivatePair(CrConErrorC& result)
{
    if (!myActive) {
        wrongState(result, myKind.alreadyInactive);
        return false;
    }
    traceEvent(myKind.deactivateEvent);
    if (myConnPathP != nullptr) {
        disconnectPath(result);
        if (!myConnPathP->deallocate(result)) {
            traceError("Failed to deactivate two way connection, could reset access for SO %05u",
                       crcon__objId(myAce1P));
            result.setConnType(type());
        }
    }
    for (CrAceC* ace : {myAce1P.get(), myAce2P.get()})
        if (ace != nullptr) ace->setPartnerType(CrAcsTypeNone);
    myActive = false;
    return true;
}

void CrConConnPairC::displayPair(char const* kindName) const
{
    char text[96];
    snprintf(text, sizeof text, "ConnId %010u : %-14sSO %05u, SO %05u", myConnId, kindName,
             unsigned(crcon__objId(myAce1P)), unsigned(crcon__objId(myAce2P)));
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
}
