#include "CrConConnConferenceC.h"

#include "CrConConnTwoWayC.h"

#include "CrAcmConferenceC.h"
#include "CrConConnPathC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdio>

namespace {

const unsigned short partyReport = 20218;
const unsigned short stateReport = 20180;

}  // namespace

CrConConnConferenceC::CrConConnConferenceC(unsigned connId) : CrConConnectionC(connId)
{
    myConnType = ConnectionConference;
}

CrConConnConferenceC::CrConConnConferenceC(CrConConnTwoWayC const* twoWay) : CrConConnConferenceC(twoWay->connId())
{
}

CrConConnConferenceC::~CrConConnConferenceC()
{
    endParties(SwitchMonConnDeleteConference, true);
    delete myConference;
}

bool CrConConnConferenceC::create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2)
{
    static const PairTextsS texts = {
        "Failed to create conference connection, could not allocate path",
        "Failed to create conference connection, could not activate the new conference connection",
        "Failed to erase from conference list, could not erase, SO %05u",
        false,
    };
    traceEvent(SwitchMonConnCreateConference, crcon__objId(ace1), crcon__objId(ace2));
    if (myConference == nullptr) myConference = new CrAcmConferenceC;
    return createParties(result, myConference, ace1, ace2, texts);
}

bool CrConConnConferenceC::create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* third)
{
    CrAceC* first = twoWay->getAce1();
    CrAceC* second = twoWay->getAce2();
    traceEvent(SwitchMonConnCreateConferenceFromTwoWay, crcon__objId(first), crcon__objId(second),
               crcon__objId(third));
    CrConErrorC scratch;
    twoWay->deactivate(scratch);
    twoWay->deletePath();
    if (!CrConConnConferenceC::create(result, first, second)) {
        traceError("Failed to create conference connection, could not create conference");
    } else if (!CrConConnConferenceC::addParty(result, third)) {
        traceError("Failed to create conference connection, could not add 3rd party to conference");
        // The two way is rebuilt on the same endpoints: they leave the
        // mixer first so no endpoint is held by both.
        if (myActive) CrConConnConferenceC::deactivate(scratch);
        releaseParties();
    } else {
        delete twoWay;
        return true;
    }
    if (!twoWay->create(result, first, second))
        traceError("Failed to rollback from conference connection to two way connection");
    return false;
}

bool CrConConnConferenceC::activate(CrConErrorC& result)
{
    traceEvent(SwitchMonConnActivateConference);
    if (myActive) {
        wrongState(result, "Failed to activate conference connection, connection already active");
        return false;
    }
    for (auto& entry : myAcePaths) {
        CrConConnPathC* path = entry.second->pathP;
        if (path == nullptr || !path->allocate(result)) {
            traceError("Failed to create conference connection, could not allocate path");
            result.setConnType(type());
            return false;
        }
        if (!path->connectTwoWay(result, this, myConnId)) {
            traceError("Failed to activate conference connection, could not connect SO %05u",
                       crcon__objId(entry.second->aceP));
            result.setConnType(type());
            CrConErrorC scratch;
            path->disconnect(scratch);
            return false;
        }
    }
    myActive = true;
    return true;
}

bool CrConConnConferenceC::deactivate(CrConErrorC& result)
{
    static const FeatureTextsS texts = {
        SwitchMonConnActivateConference,
        SwitchMonConnDeactivateConference,
        "Failed to activate conference connection, connection already active",
        "Failed to create conference connection, could not allocate path",
        "Failed to activate conference connection, could not connect SO %05u",
        "Failed to deactivate conference connection, connection already inactive",
        "Failed to deactivate conference connection, could not deallocate path",
        true,
    };
    return deactivateFeature(result, texts);
}

bool CrConConnConferenceC::startTone(CrConErrorC& result)
{
    if (!myActive) {
        wrongState(result, "Failed to start conference tone, connection already inactive");
        return false;
    }
    return myConference->startTone(result);
}

bool CrConConnConferenceC::hasParty(CrAceC const* ace)
{
    iterator it;
    for (CrAceC* party = getFirstSwitchObject(it); it != myAcePaths.end(); party = getNextSwitchObject(it))
        if (party == ace) return true;
    return false;
}

bool CrConConnConferenceC::addParty(CrConErrorC& result, CrAceC* ace)
{
    if (ace == nullptr) {
        crcon__connReport(partyReport, 0);
        traceError("Failed to add party to conference connection, invalid switch object pointer");
        return refuseParty(result, CrConErrorC::InvalidObjId, nullptr);
    }
    if (hasParty(ace)) {
        traceError("Failed to add party to conference connection, SO %05u is already in this conference", ace->id());
        return refuseParty(result, CrConErrorC::InvalidObjId, nullptr);
    }
    traceEvent(SwitchMonConnAddToConference, ace->id());
    if (mySize > maxParties - 1) {
        crcon__connReport(partyReport, mySize);
        traceError("Failed to add party to conference connection, invalid conference size");
        return refuseParty(result, CrConErrorC::UnknownError, ace);
    }
    if (!myActive) {
        crcon__connReport(stateReport, 0);
        traceError("Failed to add party to conference connection, connection not active");
        return refuseParty(result, CrConErrorC::WrongState, ace);
    }
    if (!joinMixer(result, myConference, lowestFreeParty(0), true, ace, false,
                   "Failed to add party to conference, could not allocate a channel",
                   "Failed to add party to conference connection, could not connect SO %05u"))
        return false;
    ++mySize;
    updateAnalogParties();
    return true;
}

bool CrConConnConferenceC::removeParty(CrConErrorC& result, CrAceC* ace)
{
    if (ace == nullptr) {
        crcon__connReport(partyReport, 0);
        traceError("Failed to remove party from conference connection, invalid switch object pointer");
        return refuseParty(result, CrConErrorC::InvalidObjId, nullptr);
    }
    traceEvent(SwitchMonConnRemoveFromConference, ace->id());
    if (mySize <= 3) {
        crcon__connReport(partyReport, mySize);
        traceError("Failed to remove party from conference connection, invalid conference size");
        return refuseParty(result, CrConErrorC::InternalError, ace);
    }
    if (!myActive) {
        crcon__connReport(stateReport, 0);
        traceError("Failed to remove party from conference connection, connection not active");
        return refuseParty(result, CrConErrorC::WrongState, ace);
    }
    if (!eraseFromList(ace)) {
        crcon__connReport(stateReport, 0);
        traceError("Failed to remove party from conference connection, party not found");
        return refuseParty(result, CrConErrorC::WrongState, ace);
    }
    --mySize;
    updateAnalogParties();
    return true;
}

void CrConConnConferenceC::updateAnalogParties()
{
    unsigned trunks = 0;
    unsigned subscribers = 0;
    for (auto& entry : myAcePaths) {
        CrAceC* ace = entry.second->aceP.get();
        if (ace == nullptr) continue;
        if (ace->getAcsType() == CrAcsTypeAnalogTrunk) ++trunks;
        if (ace->getAcsType() == CrAcsTypeAnalogSubscriber) ++subscribers;
    }
    for (auto& entry : myAcePaths) {
        CrAceC* ace = entry.second->aceP.get();
        if (ace != nullptr && ace->getAcsType() == CrAcsTypeAnalogTrunk)
            ace->conferenceWithAnalogSubOrTwoTrunks(subscribers > 0, trunks > 1);
    }
}

void CrConConnConferenceC::display()
{
    char text[96];
    snprintf(text, sizeof text, "ConnId %010u : conference   size : %d", myConnId, int(mySize));
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
    for (auto& entry : myAcePaths) {
        snprintf(text, sizeof text, " parties : SO %05u", unsigned(crcon__objId(entry.second->aceP)));
        CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
    }
}
