#include "CrConConnPathC.h"

#include "CrConConnectionTracing.h"
#include "CrConErrorC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "oseltrace.h"

#include <cstdio>

std::atomic<bool> crConConnectionTracingEnabled{false};

bool CrConConnPathC::connectionTracing() { return crConConnectionTracingEnabled.load(); }

int ChkObjIfNeqNull(void const* object, char const* caller, int place)
{
    if (object != nullptr) return 1;
    OsLibDeviceSynchFacadeC::ramlogPrintf("[BROL] %s:%i => (instance == NULL)\n", caller, place);
    return 0;
}

CrConConnPathC::CrConConnPathC(char const* name) : myRxTimeslot(255, 255), myName(name)
{
    oselTrace__Printf(__FILE__, __LINE__, "[BROL] construct CrConConnPathC 0x%016lX %s",
                      reinterpret_cast<unsigned long>(this), myName);
}

CrConConnPathC::~CrConConnPathC()
{
    myConnectionP = nullptr;
    // A derived destructor has dropped the parties already; this covers
    // a path whose construction stopped half way.
    setMyAcePtr1(nullptr);
    setMyAcePtr2(nullptr);
    oselTrace__Printf(__FILE__, __LINE__, "[BROL]  destruct CrConConnPathC 0x%016lX %s",
                      reinterpret_cast<unsigned long>(this), myName);
}

void CrConConnPathC::registerParty(CrAceC*& party, CrAceC* ace)
{
    if (party != nullptr) party->classCrAceCstore(&party, nullptr);
    party = nullptr;
    // An endpoint that refuses the registration stores nothing, so the
    // party stays missing rather than pointing at an endpoint that would
    // not clear it.
    if (ace != nullptr) ace->classCrAceCstore(&party, ace);
}

void CrConConnPathC::traceConError(char const* text) const
{
    if (connectionTracing()) CrMonSwiMonAsynchFacadeC::sendConError(myConnectionId, HeapStr(text));
}

void CrConConnPathC::traceSwitchingNote(char const* text) const
{
    if (connectionTracing()) CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr(text));
}

void CrConConnPathC::traceConnPath(unsigned kind) const
{
    if (!connectionTracing()) return;
    CrMonSwiMonAsynchFacadeC::sendConnPathRecord(SwitchMonConnPathEnu(kind), myConnectionId,
                                                 myAceP1 != nullptr ? myAceP1->id() : 0,
                                                 myAceP2 != nullptr ? myAceP2->id() : 0, 0, 0, 0);
}

void CrConConnPathC::setPartnerTypes(bool clear)
{
    if (myAceP1 == nullptr || myAceP2 == nullptr) return;
    myAceP1->setPartnerType(clear ? CrAcsTypeNone : myAceP2->getAcsType());
    myAceP2->setPartnerType(clear ? CrAcsTypeNone : myAceP1->getAcsType());
}

bool CrConConnPathC::checkIfNullAce1(CrConConnPathC const* path, unsigned place)
{
    if (path->myAceP1 != nullptr) return false;
    char text[128];
    snprintf(text, sizeof text, "crconconnpathc(%u) checkIfNullAce1and1() returned true while myAceP1 == NULL", place);
    path->traceConError(text);
    return true;
}

bool CrConConnPathC::checkIfNullAce2(CrConConnPathC const* path, unsigned place)
{
    if (path->myAceP2 != nullptr) return false;
    char text[128];
    snprintf(text, sizeof text, "crconconnpathc(%u) checkIfNullAce1and2() returned true while myAceP2 == NULL", place);
    path->traceConError(text);
    return true;
}

bool CrConConnPathC::checkIfNullAce1and2(CrConConnPathC const* path, unsigned place)
{
    if (path->myAceP1 != nullptr && path->myAceP2 != nullptr) return false;
    char text[128];
    snprintf(text, sizeof text, "crconconnpathc(%u) checkIfNullAce1and1and2() returned true while %s == NULL", place,
             path->myAceP1 == nullptr ? "myAceP1" : "myAceP2");
    path->traceConError(text);
    return true;
}

bool CrConConnPathC::connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId)
{
    if (!connectSend(result, connection, connId)) return false;
    if (!connectReceive(result, connection, connId)) {
        disconnectSend(result);
        return false;
    }
    return true;
}

void CrConConnPathC::disconnect(CrConErrorC& result)
{
    // The registered pointers of a destroyed endpoint are null already.
    disconnectReceive(result);
    disconnectSend(result);
}

bool CrConConnPathC::setRxTs(CrAceC*, CrConTimeSlotC&) { return false; }

bool CrConConnPathC::startDtmfSign(CrConErrorC&, CrConDtmfEnum&, crDspToneEnum, CrAceC*) { return false; }

bool CrConConnPathC::stopDtmfSign(CrConErrorC&, CrConDtmfEnum&, CrAceC*) { return false; }

bool CrConConnPathC::getPeerH2MHwTs(CrAceC*, unsigned char& highway, unsigned char& slot)
{
    highway = 0;
    slot = 0;
    return false;
}
