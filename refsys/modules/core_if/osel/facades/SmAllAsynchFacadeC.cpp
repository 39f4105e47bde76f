#include "SmAllAsynchFacadeC.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstdio>

namespace {

const unsigned replyLimitMs = 20000;
const unsigned short codeNodeIdTooEarly = 4437;

void reportTooEarly()
{
    const unsigned tid = OsLibDeviceSynchFacadeC::getCurrentPid();
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, codeNodeIdTooEarly, 2, tid, 0, 0, ArNodeIdC());
    char name[128] = "";
    OsLibDeviceSynchFacadeC::getProcessIdName(tid, name);
    char text[200];
    snprintf(text, sizeof text, "SmAllAsynchFacadeC::sendAndWaitGetLocalNodeId() was called too early by %s", name);
    OsLibDeviceSynchFacadeC::ramlogPrintf("SM: %s\n", text);
}

}  // namespace

SmNwkServiceReqSigS* SmAllAsynchFacadeC::allocServiceReqSig(SmNwkServiceReqTypeEnu type)
{
    auto* sig = static_cast<SmNwkServiceReqSigS*>(
        OsLibDeviceSynchFacadeC::allocSig(sizeof(SmNwkServiceReqSigS), SmSigServiceReq));
    if (sig == nullptr) return nullptr;
    sig->reqType = type;
    sig->node = ArNodeIdC::Undef;
    sig->portReference = 0;
    sig->absolutePortNr = 0xFFFF;
    sig->virtualPortNr = 9;
    sig->portInterfaceType = 32;
    sig->country = 55;
    sig->circuitBoardId = 0;
    sig->relativePortNr = 0;
    sig->product = 6;
    sig->answer = false;
    sig->secondAnswer = false;
    return sig;
}

SmNwkServiceReqSigS* SmAllAsynchFacadeC::sendAndWaitForReply(SmNwkServiceReqSigS* sig)
{
    auto* request = reinterpret_cast<SigRec*>(sig);
    if (!OsLnhDeviceSynchFacadeC::osLnhSend(&request, OsLnh_smSysServerProc, true)) return nullptr;
    return reinterpret_cast<SmNwkServiceReqSigS*>(OsLibDeviceSynchFacadeC::receiveSigTmo(replyLimitMs, SmSigServiceReply));
}

unsigned short SmAllAsynchFacadeC::sendAndWaitGetLocalNodeId()
{
    unsigned short node = ArNodeIdC::Undef;
    SmNwkServiceReqSigS* request = allocServiceReqSig(SmNwkServiceReqGetLocalNodeId);
    SmNwkServiceReqSigS* reply = request != nullptr ? sendAndWaitForReply(request) : nullptr;
    if (reply != nullptr) {
        if (OsLibDeviceSynchFacadeC::bufSize(&reply) >= sizeof(SmNwkServiceReqSigS)) node = reply->node;
        OsLibDeviceSynchFacadeC::freeBuf(&reply);
    }
    if (node == ArNodeIdC::Undef) reportTooEarly();
    return node;
}
