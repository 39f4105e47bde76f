#include "CrConConnectionC.h"

#include "CrConConnPathC.h"
#include "CrConConnectionTracing.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdio>

unsigned short crcon__objId(CrAceRefC const& ace)
{
    CrAceC const* live = ace.get();
    return live != nullptr ? live->id() : 0;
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

void CrConConnectionC::traceEvent(SwitchMonConnsEnu event, unsigned short objId1, unsigned short objId2) const
{
    if (tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendConnRecord(event, myConnId, objId1, objId2, 0, 0, 0);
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
