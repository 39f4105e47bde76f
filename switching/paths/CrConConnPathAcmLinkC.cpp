#include "CrConConnPathAcmLinkC.h"

#include "CrAcmC.h"
#include "CrConErrorC.h"
#include "CrMonSwiMonAsynchFacadeC.h"

namespace {

const unsigned pathError = 20000;

}  // namespace

CrConConnPathAcmLinkC::CrConConnPathAcmLinkC(char const* name, char const* label, char const* noteName,
                                             unsigned connId, unsigned char party, CrAcmC* acm, CrAceC* ace)
    : CrConConnPathC(name), myAcmP(acm), myAceP(ace), myParty(party), myLabel(label), myNoteName(noteName)
{
    myConnectionId = connId;
    if (myAcmP != nullptr) myAcmP->setPtr2Ptr1(myLabel, reinterpret_cast<void**>(&myAcmP));
}

CrConConnPathAcmLinkC::~CrConConnPathAcmLinkC()
{
    if (myAcmP != nullptr) myAcmP->clrPtr2Ptr1(myLabel, reinterpret_cast<void**>(&myAcmP));
    myAceP = CrAceRefC();
}

void CrConConnPathAcmLinkC::setPartnerType(CrAcsTypeEnum type) const
{
    if (CrAceC* endpoint = ace()) endpoint->setPartnerType(type);
}

void CrConConnPathAcmLinkC::traceMixerRecord(unsigned kind) const
{
    if (!connectionTracing()) return;
    CrAceC* endpoint = ace();
    CrMonSwiMonAsynchFacadeC::sendConnPathRecord(SwitchMonConnPathEnu(kind), myConnectionId,
                                                 myAcmP != nullptr ? myAcmP->id() : 0,
                                                 endpoint != nullptr ? endpoint->id() : 0, 0, 0, 0);
}

void CrConConnPathAcmLinkC::noteFailed(char const* operation, char const* step) const
{
    traceConError(("Path " + myNoteName + " " + operation + " failed, " + step).c_str());
}

void CrConConnPathAcmLinkC::noMixer(char const* operation, unsigned place, int n) const
{
    if (place != 0) crAcmReport(pathError, 3, place);
    traceConError(("Path " + myNoteName + " " + operation + " " + std::to_string(n) + " myAcmP == NULL").c_str());
}

void CrConConnPathAcmLinkC::leaveMixer(CrConErrorC& result, char const* operation, unsigned place)
{
    if (myAcmP == nullptr) {
        noMixer(operation, place);
        return;
    }
    if (!myAcmP->removeParty(result, myParty)) noteFailed(operation, "acm removeParty failed");
    if (!myAcmP->resetAccess(result, myParty, myConnectionId)) noteFailed(operation, "acm resetAccess failed");
}

void CrConConnPathAcmLinkC::endpointStep(CrConErrorC& result, bool (CrAceC::*call)(CrConErrorC&),
                                         char const* caller, int place, char const* operation,
                                         char const* step) const
{
    CrAceC* endpoint = ace();
    if (!ChkObjIfNeqNull(endpoint, caller, place)) return;
    CrConErrorC own;
    if ((endpoint->*call)(own)) return;
    noteFailed(operation, step);
    result = own;
}
