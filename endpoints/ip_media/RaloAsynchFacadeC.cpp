#include "RaloAsynchFacadeC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "RaloSignals.h"

#include <atomic>
#include <cstring>

namespace {

const unsigned huntLimitMs = 1000;

std::atomic<unsigned> pidCrSwiContProc{0};
std::atomic<unsigned> pidRaloContProc{0};

unsigned hunt(std::atomic<unsigned>& pid, char const* name)
{
    if (pid.load() == 0) pid = OsLibDeviceSynchFacadeC::huntWithTmo(name, huntLimitMs);
    return pid.load();
}

// An answer left over from a request that gave up waiting.
void dropStaleReplies(unsigned replyNo)
{
    SigRec* stale = nullptr;
    while ((stale = OsLibDeviceSynchFacadeC::receiveSigIf(replyNo)) != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&stale);
}

// Sends the request and waits for its answer within the limit. On expiry the
// proxy is forgotten, so that a restarted one is hunted afresh.
SigRec* request(void* sig, unsigned proxy, unsigned replyNo)
{
    dropStaleReplies(replyNo);
    OsLibDeviceSynchFacadeC::send(&sig, proxy);
    SigRec* reply = OsLibDeviceSynchFacadeC::receiveSigTmo(RaloAsynchFacadeC::replyLimitMs, replyNo);
    if (reply != nullptr && reply->sigNo == replyNo) return reply;
    if (reply != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&reply);
    pidRaloContProc = 0;
    return nullptr;
}

// A command answered by a bare 0xE214.
bool proxyCommand(void* sig, unsigned proxy)
{
    const unsigned sigNo = static_cast<SigRec*>(sig)->sigNo;
    SigRec* reply = request(sig, proxy, raloSigNo(RaloReply));
    if (reply == nullptr) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO_IF] no answer from raloContProc to 0x%x\n", sigNo);
        return false;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&reply);
    return true;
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
    return proxyCommand(sig, proxy);
}

bool sendEndpoint(RaloMinorEnu minor, unsigned portRef, unsigned channel)
{
    const unsigned proxy = RaloAsynchFacadeC::huntForMediaProxy();
    if (proxy == 0) return false;
    auto* sig = static_cast<RaloEndpointS*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(RaloEndpointS), raloSigNo(minor)));
    if (sig == nullptr) return false;
    sig->portRef = portRef;
    sig->channel = channel;
    return proxyCommand(sig, proxy);
}

// Only the switching process allocates and frees endpoints.
bool sendOwnEndpoint(RaloMinorEnu minor, unsigned portRef, unsigned channel)
{
    if (RaloAsynchFacadeC::huntForMediaProxy() == 0) return false;
    if (OsLibDeviceSynchFacadeC::getCurrentPid() != pidCrSwiContProc.load()) return false;
    return sendEndpoint(minor, portRef, channel);
}

bool sendPlain(RaloMinorEnu minor)
{
    const unsigned proxy = RaloAsynchFacadeC::huntForMediaProxy();
    if (proxy == 0) return false;
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(raloPlainSize, raloSigNo(minor));
    if (sig != nullptr) OsLibDeviceSynchFacadeC::send(&sig, proxy);
    return true;
}

bool failed(char const* operation, int step)
{
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO_IF] RaloAsynchFacadeC::%s(%i) returned => false\n", operation, step);
    return false;
}

// 0xE204 with status 0, or null.
SigRec* runTimeData(unsigned proxy)
{
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(raloPlainSize, raloSigNo(RaloGetRunTimeData));
    if (sig == nullptr) return nullptr;
    return request(sig, proxy, raloSigNo(RaloReplyGetRunTimeData));
}

bool answerSizeFits(SigRec* reply, unsigned size) { return OsLibDeviceSynchFacadeC::bufSize(&reply) >= size; }

}  // namespace

unsigned RaloAsynchFacadeC::huntForMediaProxy()
{
    hunt(pidCrSwiContProc, "crSwiContProc");
    return hunt(pidRaloContProc, "raloContProc");
}

void RaloAsynchFacadeC::sendIamBrol() { sendPlain(RaloIamBrol); }

bool RaloAsynchFacadeC::sendSetEnable(bool enable, unsigned short firstPort, unsigned short lastPort)
{
    const unsigned proxy = huntForMediaProxy();
    if (proxy == 0) return failed("sendSetEnable", 80);
    auto* sig = static_cast<RaloSetEnableS*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(RaloSetEnableS), raloSigNo(RaloSetEnable)));
    if (sig == nullptr) return failed("sendSetEnable", 80);
    sig->enable = enable ? 1u : 0u;
    sig->firstPort = firstPort;
    sig->lastPort = lastPort;
    SigRec* reply = request(sig, proxy, raloSigNo(RaloReplySetEnable));
    if (reply == nullptr) return failed("sendSetEnable", 118);
    const bool done =
        answerSizeFits(reply, sizeof(RaloReplySetEnableS)) && reinterpret_cast<RaloReplySetEnableS*>(reply)->status == 0u;
    OsLibDeviceSynchFacadeC::freeBuf(&reply);
    return done ? true : failed("sendSetEnable", 110);
}

bool RaloAsynchFacadeC::sendGetState(RaloAsynchFacadeState* state)
{
    if (state == nullptr) return failed("sendGetState", 129);
    const unsigned proxy = huntForMediaProxy();
    if (proxy == 0) return failed("sendGetState", 136);
    SigRec* reply = runTimeData(proxy);
    if (reply == nullptr) return failed("sendGetState", 163);
    const auto* data = reinterpret_cast<RaloReplyGetRunTimeDataS*>(reply);
    const bool done = answerSizeFits(reply, sizeof(RaloReplyGetRunTimeDataS)) && data->status == 0u;
    if (done) *state = static_cast<RaloAsynchFacadeState>(static_cast<unsigned>(data->state));
    OsLibDeviceSynchFacadeC::freeBuf(&reply);
    return done ? true : failed("sendGetState", 153);
}

bool RaloAsynchFacadeC::sendGetNoOfActiveChannels(unsigned short* count)
{
    if (count == nullptr) return false;
    const unsigned proxy = huntForMediaProxy();
    if (proxy == 0) return false;
    SigRec* reply = runTimeData(proxy);
    if (reply == nullptr) return false;
    const auto* data = reinterpret_cast<RaloReplyGetRunTimeDataS*>(reply);
    const bool done = answerSizeFits(reply, sizeof(RaloReplyGetRunTimeDataS)) && data->status == 0u;
    if (done) *count = static_cast<unsigned short>(static_cast<unsigned>(data->activeChannels));
    OsLibDeviceSynchFacadeC::freeBuf(&reply);
    return done;
}

bool RaloAsynchFacadeC::sendAllocateEndPoint(unsigned portRef, unsigned channel)
{
    return sendOwnEndpoint(RaloAllocEndpoint, portRef, channel);
}

bool RaloAsynchFacadeC::sendFreeEndPoint(unsigned portRef, unsigned channel)
{
    return sendOwnEndpoint(RaloFreeEndPoint, portRef, channel);
}

bool RaloAsynchFacadeC::sendIpOpenOneWay(RaloMinorEnu minor, unsigned portRef, unsigned channel, unsigned peerAddress,
                                         unsigned peerPort, unsigned localAddress, unsigned localPort,
                                         char const* crypto)
{
    const unsigned proxy = huntForMediaProxy();
    if (proxy == 0) return false;
    if (minor != RaloOpenIpRx && minor != RaloOpenIpTx) return false;
    const unsigned length = crypto != nullptr ? static_cast<unsigned>(strlen(crypto)) : 0;
    auto* sig = static_cast<RaloOpenIpS*>(OsLibDeviceSynchFacadeC::allocSigClear(length + 41, raloSigNo(minor)));
    if (sig == nullptr) return false;
    sig->portRef = portRef;
    sig->channel = channel;
    sig->peerAddress = peerAddress;
    sig->peerPort = peerPort;
    sig->localAddress = localAddress;
    sig->localPort = localPort;
    sig->cryptoLength = length;
    if (length != 0) memcpy(sig->crypto, crypto, length);
    sig->crypto[length] = '\0';
    return proxyCommand(sig, proxy);
}

bool RaloAsynchFacadeC::sendIpCloseOneWay(RaloMinorEnu minor, unsigned portRef, unsigned channel)
{
    if (huntForMediaProxy() == 0) return false;
    if (minor != RaloCloseIpRx && minor != RaloCloseIpTx) return false;
    return sendEndpoint(minor, portRef, channel);
}

bool RaloAsynchFacadeC::sendEnableSwiMonTracing(bool on)
{
    return sendPlain(on ? RaloEnableSwiMonTracing : RaloDisableSwiMonTracing);
}

// The proxy does not answer these two, so nothing waits for them.
void RaloAsynchFacadeC::sendStartToLogMediaProxyOutput() { sendPlain(RaloStartLogging); }

void RaloAsynchFacadeC::sendStopToLogMediaProxyOutput() { sendPlain(RaloStopLogging); }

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
