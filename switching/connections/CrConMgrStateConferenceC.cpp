#include "CrConMgrStateConferenceC.h"

#include "CrConMgrContextC.h"
#include "CrConMgrStateTwoWayC.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiSwiObjC.h"

CrConMgrStateConferenceC const* CrConMgrStateConferenceC::getInstance()
{
    static CrConMgrStateConferenceC const instance;
    return &instance;
}

bool CrConMgrStateConferenceC::addObject(CrConErrorC& result, Mgr* mgr, Ctx* context, unsigned short routeId) const
{
    if (!joinPart(result, context, lastEndpoint(context), routeId)) return false;
    // The master's part plays the tone for every node.
    if (CrSwiAsynchProxyC::localNodeIsSatellite()) return true;
    return startConferenceTone(result, mgr, context);
}

bool CrConMgrStateConferenceC::startConferenceTone(CrConErrorC& result, Mgr*, Ctx* context) const
{
    CrConMgrIntranodeConC* last = nullptr;
    CrConMgrIntranodeConC* onMaster = nullptr;
    for (CrConMgrIntranodeConC* part = context->getFirstIntranodeCon(); part != nullptr;
         part = context->getNextIntranodeCon()) {
        if (part->getConnType() != ConnectionConference) continue;
        last = part;
        if (part->toneStarted()) break;
        if (static_cast<unsigned short>(part->getNodeId()) == 0) onMaster = part;
    }
    if (last == nullptr) return false;
    if (last->toneStarted()) return true;
    return startIntraConferenceTone(result, context, onMaster != nullptr ? onMaster : last);
}

bool CrConMgrStateConferenceC::removeObject(CrConErrorC& result, Mgr* mgr, Ctx* context, CrSwiSwiObjC& object) const
{
    if (!removeFromParts(result, context, object, "Failed remove from connection, unexpected remove endpoint command"))
        return false;
    context->deleteSwitchObject(object.getPortRef(), object.getChannel(), false);
    if (context->getNumOfEndpoints() == 2) {
        changeState(mgr, CrConMgrStateTwoWayC::getInstance());
        return true;
    }
    if (CrSwiAsynchProxyC::localNodeIsSatellite()) return true;
    return startConferenceTone(result, mgr, context);
}
