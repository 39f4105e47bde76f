#include "CrConConnAnnouncementC.h"

#include "CrAcmAnnouncementC.h"
#include "CrConConnPathC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdio>

namespace {

// The mixer's last party slot.
const unsigned char lastParty = CrAcmAnnouncementC::maxParties - 1;

}  // namespace

CrConConnAnnouncementC::CrConConnAnnouncementC(unsigned connId) : CrConConnectionC(connId)
{
    myConnType = ConnectionAnnouncement;
}

CrConConnAnnouncementC::~CrConConnAnnouncementC()
{
    endParties(SwitchMonConnDeleteAnnouncement, false);
    delete myAnnouncement;
}

bool CrConConnAnnouncementC::create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2)
{
    static const PairTextsS texts = {
        "could not find connection path",
        "Failed to create announcement connection, could not activate connection",
        "Failed to erase from announcement list, could not erase, SO %05u",
        true,
    };
    traceEvent(SwitchMonConnCreateAnnouncement, crcon__objId(ace1), crcon__objId(ace2));
    if (myAnnouncement == nullptr) myAnnouncement = new CrAcmAnnouncementC;
    return createParties(result, myAnnouncement, ace1, ace2, texts);
}

bool CrConConnAnnouncementC::activate(CrConErrorC& result)
{
    traceEvent(SwitchMonConnActivateAnnouncement);
    if (myActive) {
        wrongState(result, "Failed to activate announcement connection, connection already active");
        return false;
    }
    const unsigned short announcer = crcon__objId(getSwitchObject(0));
    for (auto& entry : myAcePaths) {
        CrConConnPathC* path = entry.second->pathP;
        if (path == nullptr || !path->allocate(result)) {
            traceError("Failed to create announcement connection, could not allocate resources");
            result.setConnType(type());
            result.setConnId(myConnId);
            return false;
        }
        const bool connected = entry.first == 0 ? path->connectReceive(result, this, myConnId)
                                                : path->connectSend(result, this, myConnId);
        if (!connected) {
            traceError("Failed to activate announcement connection, could not connectOneWay, SO %05u", announcer);
            result.setConnType(type());
            result.setConnId(myConnId);
            return false;
        }
    }
    myActive = true;
    return true;
}

bool CrConConnAnnouncementC::deactivate(CrConErrorC& result)
{
    static const FeatureTextsS texts = {
        SwitchMonConnActivateAnnouncement,
        SwitchMonConnDeactivateAnnouncement,
        "Failed to activate announcement connection, connection already active",
        "Failed to create announcement connection, could not allocate resources",
        "Failed to activate announcement connection, could not connectOneWay, SO %05u",
        "Failed to deactivate announcement connection, connection already inactive",
        "Failed to deactivate announcement connection, could deallocate resource",
        false,
    };
    return deactivateFeature(result, texts);
}

bool CrConConnAnnouncementC::addParty(CrConErrorC& result, CrAceC* ace)
{
    if (ace == nullptr) {
        traceError("Failed to add party to announcement connection, invalid switch object pointer");
        return refuseParty(result, CrConErrorC::InvalidObjId, nullptr);
    }
    traceEvent(SwitchMonConnAddToAnnouncement, ace->id());
    if (!myActive) {
        traceError("Failed to add party to announcement connection, connection not active");
        return refuseParty(result, CrConErrorC::WrongState, ace);
    }
    const unsigned char party = lowestFreeParty(1);
    // The mixer has no slot past its last party.
    return joinMixer(result, myAnnouncement, party, party <= lastParty, ace, true,
                     "Failed to add party to announcement, could not allocate a path",
                     "Failed to add party to announcement connection, could not connect SO %05u");
}

bool CrConConnAnnouncementC::removeParty(CrConErrorC& result, CrAceC* ace)
{
    if (ace == nullptr) {
        traceError("Failed to remove party from announcement connection, invalid switch object pointer");
        return refuseParty(result, CrConErrorC::InvalidObjId, nullptr);
    }
    traceEvent(SwitchMonConnRemoveFromAnnouncement, ace->id());
    if (!myActive) {
        traceError("Failed to remove party from announcement connection, connection not active");
        return refuseParty(result, CrConErrorC::WrongState, ace);
    }
    if (myAcePaths.empty()) {
        traceError("Failed to remove party from announcement connection, vector is empty !!!!");
        return false;
    }
    if (getSwitchObject(0) != ace) {
        eraseFromList(ace);
        return true;
    }
    if (CrConConnAnnouncementC::deactivate(result)) return true;
    traceError("Failed to remove party from announcement connection, could not deactivate connection");
    result.setObjId1(ace->id());
    return false;
}

void CrConConnAnnouncementC::display()
{
    if (myAcePaths.empty()) return;
    char text[96];
    snprintf(text, sizeof text, "ConnId %010u : announcement  from SO %05u", myConnId,
             unsigned(crcon__objId(getSwitchObject(0))));
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
    for (auto& entry : myAcePaths) {
        if (entry.first == 0) continue;
        snprintf(text, sizeof text, "      : to SO %05u", unsigned(crcon__objId(entry.second->aceP)));
        CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
    }
}
