#include "RaloAsynchFacadeC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "RaloSignals.h"

#include <atomic>

namespace {

const unsigned huntLimitMs = 1000;

std::atomic<unsigned> pidCrSwiContProc{0};
std::atomic<unsigned> pidRaloContProc{0};

unsigned hunt(std::atomic<unsigned>& pid, char const* name)
{
    if (pid.load() == 0) pid = OsLibDeviceSynchFacadeC::huntWithTmo(name, huntLimitMs);
    return pid.load();
}

// An answer left over from a command that gave up waiting.
void dropStaleReplies()
{
    SigRec* stale = nullptr;
    while ((stale = OsLibDeviceSynchFacadeC::receiveSigIf(raloSigNo(RaloReply))) != nullptr)
        OsLibDeviceSynchFacadeC::freeBuf(&stale);
}

bool sendConnect(RaloMinorEnu minor, unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB)
{
    const unsigned proxy = RaloAsynchFacadeC::huntForMediaProxy();
    if (proxy == 0) return false;
    auto* sig = static_cast<RaloConnectS*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(RaloConnectS), raloSigNo(minor)));
    if (sig == nullptr) return false;
    sig->portRefA = portRefA;
    sig->channelA = channelA;
    sig->portRefB = portRefB;
    sig->channelB = channelB;
    dropStaleReplies();
    OsLibDeviceSynchFacadeC::send(&sig, proxy);
    SigRec* reply = OsLibDeviceSynchFacadeC::receiveSigTmo(RaloAsynchFacadeC::replyLimitMs, raloSigNo(RaloReply));
    if (reply == nullptr) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO_IF] no answer from raloContProc to 0x%x\n", raloSigNo(minor));
        pidRaloContProc = 0;
        return false;
    }
    const bool answered = reply->sigNo == raloSigNo(RaloReply);
    OsLibDeviceSynchFacadeC::freeBuf(&reply);
    return answered;
}

}  // namespace

unsigned RaloAsynchFacadeC::huntForMediaProxy()
{
    hunt(pidCrSwiContProc, "crSwiContProc");
    return hunt(pidRaloContProc, "raloContProc");
}

void RaloAsynchFacadeC::sendIamBrol()
{
    const unsigned proxy = huntForMediaProxy();
    if (proxy == 0) return;
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(raloPlainSize, raloSigNo(RaloIamBrol));
    if (sig != nullptr) OsLibDeviceSynchFacadeC::send(&sig, proxy);
}

bool RaloAsynchFacadeC::sendConnectTwoWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB)
{
    return sendConnect(RaloConnectTwoWay, portRefA, channelA, portRefB, channelB);
}

bool RaloAsynchFacadeC::sendConnectOneWay(unsigned portRefA, unsigned channelA, unsigned portRefB, unsigned channelB)
{
    return sendConnect(RaloConnectOneWay, portRefA, channelA, portRefB, channelB);
}

bool RaloAsynchFacadeC::sendDisconnectTwoWay(unsigned portRefA, unsigned channelA, unsigned portRefB,
                                             unsigned channelB)
{
    return sendConnect(RaloDisconnectTwoWay, portRefA, channelA, portRefB, channelB);
}

bool RaloAsynchFacadeC::sendDisconnectOneWay(unsigned portRefA, unsigned channelA, unsigned portRefB,
                                             unsigned channelB)
{
    return sendConnect(RaloDisconnectOneWay, portRefA, channelA, portRefB, channelB);
}
