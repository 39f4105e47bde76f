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

bool CrConConnPathAcmLinkC::joinMixer(CrConErrorC& result, char const* operation, unsigned connId,
                                      CrConChannelEndC const& end, CrAceC* endpoint, char const* setAccessStep,
                                      char const* connectStep)
{
    if (!myAcmP->setAccess(result, myParty, connId, end, endpoint)) {
        noteFailed(operation, setAccessStep);
        return false;
    }
    if (!myAcmP->connect(result, myParty)) {
        noteFailed(operation, connectStep);
        return false;
    }
    return true;
}

bool CrConConnPathAcmLinkC::takeAccess(CrConErrorC& result, bool send, unsigned connId, bool& toConnect,
                                       char const* operation)
{
    CrAceC* endpoint = ace();
    if (endpoint != nullptr && (send ? endpoint->setReadAccess(result, connId, this, toConnect)
                                     : endpoint->setWriteAccess(result, connId, this, toConnect)))
        return true;
    return dropSide(send, false, operation, send ? "ace setReadAccess failed" : "ace setWriteAccess failed");
}

bool CrConConnPathAcmLinkC::connectSide(CrConErrorC& result, bool send, CrConChannelEndC const& end,
                                        char const* operation, std::function<void()> const& undo)
{
    CrAceC* endpoint = ace();
    if (endpoint != nullptr && (send ? endpoint->connectRxTs(result, end) : endpoint->connectTxTs(result, end))) {
        (send ? myTxConnected : myRxConnected) = true;
        return true;
    }
    if (undo) undo();
    return dropSide(send, true, operation, send ? "ace connectRxTs failed" : "ace connectTxTs failed");
}

bool CrConConnPathAcmLinkC::dropSide(bool send, bool giveBack, char const* operation, char const* step)
{
    if (operation != nullptr) noteFailed(operation, step);
    if (giveBack) giveBackAccess(send, myConnectionId);
    (send ? myTxActive : myRxActive) = false;
    setPartnerType(CrAcsTypeNone);
    return false;
}

void CrConConnPathAcmLinkC::giveBackAccess(bool send, unsigned connId) const
{
    CrAceC* endpoint = ace();
    if (endpoint == nullptr) return;
    CrConErrorC scratch;
    if (send)
        endpoint->resetReadAccess(scratch, connId);
    else
        endpoint->resetWriteAccess(scratch, connId);
}
