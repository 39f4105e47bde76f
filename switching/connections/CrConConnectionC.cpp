#include "CrConConnectionC.h"

#include "CrConConnPathC.h"
#include "CrConConnectionTracing.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "MaAllAsynchFacadeC.h"

#include <cstdio>
#include <vector>

unsigned short crcon__objId(CrAceRefC const& ace) { return crcon__objId(ace.get()); }

unsigned short crcon__objId(CrAceC const* ace) { return ace != nullptr ? ace->id() : 0; }

void crcon__connReport(unsigned short code, unsigned p1)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, code, 0, p1, 0, 0, ArNodeIdC());
}

CrConConnectionC::CrConConnectionC(unsigned connId) : myConnId(connId) {}

bool CrConConnectionC::tracingEnabled() { return crConConnectionTracingEnabled.load(); }

void CrConConnectionC::setTracing(bool on) { crConConnectionTracingEnabled = on; }

void CrConConnectionC::wrongState(CrConErrorC& result, char const* text) const
{
    traceError(text);
    result.setError(CrConErrorC::WrongState);
    result.setConnType(type());
    result.setConnId(myConnId);
}

namespace {

// The refusal of an operation that the kind does not offer.
bool notForThisKind(CrConConnectionC const& connection, CrConErrorC& result, CrAceC const* ace1,
                    CrAceC const* ace2)
{
    result.setError(CrConErrorC::NotAllowedForConnType);
    result.setConnType(connection.type());
    result.setConnId(connection.connId());
    if (ace1 != nullptr) result.setObjId1(ace1->id());
    if (ace2 != nullptr) result.setObjId2(ace2->id());
    return false;
}

}  // namespace

bool CrConConnectionC::create(CrConErrorC& result, CrAceC* ace1, CrAceC* ace2)
{
    return notForThisKind(*this, result, ace1, ace2);
}

bool CrConConnectionC::create(CrConErrorC& result, CrConConnTwoWayC*, CrAceC* ace)
{
    return notForThisKind(*this, result, ace, nullptr);
}

bool CrConConnectionC::create(CrConErrorC& result, CrConConnConferenceC*&, CrAceC* ace)
{
    return notForThisKind(*this, result, ace, nullptr);
}

bool CrConConnectionC::create(CrConErrorC& result, CrConConnTwoWayC*, CrAceC* ace1, CrAceC* ace2, bool)
{
    return notForThisKind(*this, result, ace1, ace2);
}

bool CrConConnectionC::create(CrConErrorC& result, CrConConnCallWaitingC*)
{
    return notForThisKind(*this, result, nullptr, nullptr);
}

bool CrConConnectionC::addParty(CrConErrorC& result, CrAceC* ace) { return notForThisKind(*this, result, ace, nullptr); }

bool CrConConnectionC::removeParty(CrConErrorC& result, CrAceC* ace)
{
    return notForThisKind(*this, result, ace, nullptr);
}

void CrConConnectionC::display()
{
    char text[64];
    snprintf(text, sizeof text, "ConnId %010u : base class !!", myConnId);
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
}

void CrConConnectionC::traceEvent(SwitchMonConnsEnu event, unsigned short objId1, unsigned short objId2,
                                  unsigned value1) const
{
    if (tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendConnRecord(event, myConnId, objId1, objId2, value1, 0, 0);
}

void CrConConnectionC::traceError(char const* format, unsigned value) const
{
    if (!tracingEnabled()) return;
    char text[160];
    snprintf(text, sizeof text, format, value);
    CrMonSwiMonAsynchFacadeC::sendConError(myConnId, HeapStr(text));
}

CrAceC* CrConConnectionC::getSwitchObject(unsigned char party) const
{
    auto found = myAcePaths.find(party);
    return found != myAcePaths.end() ? found->second->aceP.get() : nullptr;
}

CrAceC* CrConConnectionC::getFirstSwitchObject(iterator& it)
{
    it = myAcePaths.begin();
    return it != myAcePaths.end() ? it->second->aceP.get() : nullptr;
}

CrAceC* CrConConnectionC::getNextSwitchObject(iterator& it)
{
    if (it == myAcePaths.end() || ++it == myAcePaths.end()) return nullptr;
    return it->second->aceP.get();
}

bool CrConConnectionC::storeAcePath(unsigned char party, AcePathS* acePath)
{
    return myAcePaths.emplace(party, acePath).second;
}

bool CrConConnectionC::eraseFromList(CrAceC const* ace)
{
    for (auto it = myAcePaths.begin(); it != myAcePaths.end(); ++it) {
        AcePathS* party = it->second;
        if (ace == nullptr || party->aceP.get() != ace) continue;
        if (party->pathP != nullptr) {
            CrConErrorC scratch;
            party->pathP->disconnect(scratch);
            party->pathP->deallocate(scratch);
            delete party->pathP;
        }
        delete party;
        myAcePaths.erase(it);
        return true;
    }
    return false;
}

unsigned char CrConConnectionC::lowestFreeParty(unsigned char first) const
{
    unsigned char party = first;
    while (myAcePaths.count(party) != 0) ++party;
    return party;
}

void CrConConnectionC::storeParty(unsigned char party, CrAceC* ace, CrConConnPathC* path)
{
    auto* record = new AcePathS;
    record->aceP = ace;
    record->pathP = path;
    if (!storeAcePath(party, record)) delete record;
}

void CrConConnectionC::dropNewParty(unsigned char party)
{
    auto found = myAcePaths.find(party);
    if (found == myAcePaths.end() || found->second->pathP != nullptr) return;
    delete found->second;
    myAcePaths.erase(found);
}

void CrConConnectionC::releaseParties()
{
    for (auto& entry : myAcePaths) {
        if (CrConConnPathC* path = entry.second->pathP) {
            CrConErrorC scratch;
            path->disconnect(scratch);
            path->deallocate(scratch);
            delete path;
        }
        delete entry.second;
    }
    myAcePaths.clear();
}

void CrConConnectionC::endParties(SwitchMonConnsEnu event, bool disconnectFirst)
{
    traceEvent(event);
    if (myActive) {
        CrConErrorC scratch;
        deactivate(scratch);
    }
    for (auto& entry : myAcePaths) {
        if (CrConConnPathC* path = entry.second->pathP) {
            CrConErrorC scratch;
            if (disconnectFirst) path->disconnect(scratch);
            delete path;
        }
        delete entry.second;
    }
    myAcePaths.clear();
}

bool CrConConnectionC::activateFeature(CrConErrorC& result, FeatureTextsS const& texts, unsigned char listenOnly)
{
    traceEvent(texts.activateEvent);
    if (myActive) {
        wrongState(result, texts.alreadyActive);
        return false;
    }
    for (auto& entry : myAcePaths) {
        CrConConnPathC* path = entry.second->pathP;
        char const* failed = nullptr;
        if (path == nullptr || !path->allocate(result))
            failed = texts.allocateFailed;
        else if (!(entry.first == listenOnly ? path->connectSend(result, this, myConnId)
                                             : path->connectTwoWay(result, this, myConnId)))
            failed = texts.connectFailed;
        if (failed == nullptr) continue;
        traceError(failed, crcon__objId(entry.second->aceP));
        result.setConnType(type());
        result.setConnId(myConnId);
        releaseParties();
        return false;
    }
    myActive = true;
    return true;
}

bool CrConConnectionC::deactivateFeature(CrConErrorC& result, FeatureTextsS const& texts)
{
    if (!texts.eventAfterCheck) traceEvent(texts.deactivateEvent);
    if (!myActive) {
        wrongState(result, texts.notActive);
        return false;
    }
    if (texts.eventAfterCheck) traceEvent(texts.deactivateEvent);
    for (auto& entry : myAcePaths) {
        CrConConnPathC* path = entry.second->pathP;
        if (path == nullptr) continue;
        path->disconnect(result);
        if (!path->deallocate(result)) {
            traceError(texts.deallocateFailed);
            result.setConnType(type());
        }
    }
    myActive = false;
    return true;
}

bool CrConConnectionC::storeMixerParties(CrAcmC* mixer, std::initializer_list<CrAceC*> aces)
{
    std::vector<CrConConnPathC*> paths;
    unsigned char party = 0;
    for (CrAceC* ace : aces) {
        CrConConnPathC* path = nullptr;
        if (ace == nullptr || myAcePaths.count(party) != 0 ||
            !CrConConnPathC::evaluatePath(myConnId, mixer, party, ace, path)) {
            for (CrConConnPathC* made : paths) delete made;
            return false;
        }
        paths.push_back(path);
        ++party;
    }
    party = 0;
    for (CrAceC* ace : aces) {
        storeParty(party, ace, paths[party]);
        ++party;
    }
    return true;
}

bool CrConConnectionC::createParties(CrConErrorC& result, CrAcmC* mixer, CrAceC* ace1, CrAceC* ace2,
                                     PairTextsS const& texts)
{
    const unsigned short id1 = crcon__objId(ace1);
    const unsigned short id2 = crcon__objId(ace2);
    if (!storeMixerParties(mixer, {ace1, ace2})) {
        traceError(texts.noPath);
        result.setConnType(type());
        result.setObjId1(id1);
        result.setObjId2(id2);
        result.setError(CrConErrorC::InternalError);
        return false;
    }
    if (activate(result)) return true;
    traceError(texts.notActivated);
    if (texts.namesParties) {
        result.setObjId1(id1);
        result.setObjId2(id2);
    }
    if (!eraseFromList(ace1)) traceError(texts.notErased, id1);
    if (!eraseFromList(ace2)) traceError(texts.notErased, id2);
    return false;
}

bool CrConConnectionC::refuseParty(CrConErrorC& result, CrConErrorC::SwitchingError error, CrAceC const* ace) const
{
    result.setError(error);
    result.setConnType(type());
    result.setConnId(myConnId);
    if (ace != nullptr) result.setObjId1(ace->id());
    return false;
}

bool CrConConnectionC::joinMixer(CrConErrorC& result, CrAcmC* mixer, unsigned char party, bool room, CrAceC* ace,
                                 bool listenOnly, char const* noPath, char const* notConnected)
{
    CrConConnPathC* path = nullptr;
    bool made = room && CrConConnPathC::evaluatePath(myConnId, mixer, party, ace, path);
    if (made) {
        storeParty(party, ace, nullptr);
        made = path->allocate(result);
    }
    if (!made) {
        traceError(noPath);
        result.setConnType(type());
        result.setObjId1(ace->id());
        result.setError(CrConErrorC::InternalError);
        delete path;
        dropNewParty(party);
        return false;
    }
    if (!(listenOnly ? path->connectSend(result, this, myConnId) : path->connectTwoWay(result, this, myConnId))) {
        traceError(notConnected, ace->id());
        result.setConnType(type());
        CrConErrorC scratch;
        path->disconnect(scratch);
        delete path;
        dropNewParty(party);
        return false;
    }
    myAcePaths[party]->pathP = path;
    return true;
}
