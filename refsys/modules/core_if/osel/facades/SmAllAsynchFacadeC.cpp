#include "SmAllAsynchFacadeC.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"
#include "runSettings.h"

#include <chrono>
#include <cstdio>

namespace {

const unsigned serviceReplyLimitMs = 20000;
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

template <typename T>
bool same(SignalT<T> const& a, SignalT<T> const& b)
{
    return T(a) == T(b);
}

// Whether reply answers request: the system manager echoes the request type
// and the input fields the request type carries.
bool answers(SmNwkServiceReqSigS const& request, SmNwkServiceReqSigS const& reply)
{
    if (!same(reply.reqType, request.reqType)) return false;
    switch (SmNwkServiceReqTypeEnu(request.reqType)) {
    case SmNwkServiceReqGetPortInService:
    case SmNwkServiceReqGetAbsolutePortNr:
    case SmNwkServiceReqGetPortInterfaceType:
    case SmNwkServiceReqGetNodeId:
    case SmNwkServiceReqGetCircuitBoardId:
    case SmNwkServiceReqGetRelativePortNr:
        return same(reply.portReference, request.portReference);
    case SmNwkServiceReqGetPortRef:
        return same(reply.absolutePortNr, request.absolutePortNr);
    case SmNwkServiceReqGetPortRefOfType:
        return same(reply.portInterfaceType, request.portInterfaceType) &&
               same(reply.node, request.node);
    case SmNwkServiceReqGetVirtualPortRef:
        return same(reply.virtualPortNr, request.virtualPortNr);
    case SmNwkServiceReqGetProductForNodeId: return same(reply.node, request.node);
    default: return true;
    }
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
    // Kept to recognise the answer: a reply to another request (one that
    // came after its own wait ended) is not taken for this one's.
    const SmNwkServiceReqSigS request = *sig;
    auto* buffer = reinterpret_cast<SigRec*>(sig);
    if (!OsLnhDeviceSynchFacadeC::osLnhSend(&buffer, OsLnh_smSysServerProc, true)) return nullptr;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(runsettings__smReplyWaitMs(serviceReplyLimitMs));
    for (;;) {
        const auto leftMs = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (leftMs <= 0) return nullptr;
        auto* reply = reinterpret_cast<SmNwkServiceReqSigS*>(
            OsLibDeviceSynchFacadeC::receiveSigTmo(static_cast<unsigned>(leftMs), SmSigServiceReply));
        if (reply == nullptr) return nullptr;
        if (reply->sigNo != SmSigServiceReply) {  // the shutdown signal: the wait ends
            OsLibDeviceSynchFacadeC::freeBuf(&reply);
            return nullptr;
        }
        if (OsLibDeviceSynchFacadeC::bufSize(&reply) >= sizeof(SmNwkServiceReqSigS) && answers(request, *reply))
            return reply;
        const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&reply);
        OsLibDeviceSynchFacadeC::ramlogPrintf(
            "SM: reply of type %u (%u bytes) is not the answer to request type %u, freed\n",
            size >= 12 ? unsigned(SmNwkServiceReqTypeEnu(reply->reqType)) : 0u, size,
            unsigned(SmNwkServiceReqTypeEnu(request.reqType)));
        OsLibDeviceSynchFacadeC::freeBuf(&reply);
    }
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
