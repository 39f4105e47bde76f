// brol's requests of family 0xE2. Every request is read within its received
// size; one too short for its fields is not acted on but answered as its
// kind is answered, so the requester never waits in vain.

#include "RaloContC.h"

#include "RaloContState.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "RaloCtrlC.h"
#include "RaloCtrlCmdS.h"
#include "RaloCtrlWManC.h"
#include "RaloSignals.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void ramlog(const char* text) { OsLibDeviceSynchFacadeC::ramlogPrintf("%s", text); }

unsigned sizeOf(SigRec* sig) { return OsLibDeviceSynchFacadeC::bufSize(&sig); }

void sendPlain(unsigned sigNo, unsigned size, unsigned to)
{
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo);
    if (sig != nullptr) OsLibDeviceSynchFacadeC::send(&sig, to);
}

void sendReply(unsigned to) { sendPlain(raloSigNo(RaloReply), raloReplySize, to); }

const char* traceName(unsigned minor)
{
    switch (minor) {
    case RaloGetRunTimeData: return "RaloGetRunTimeData";
    case RaloAllocEndpoint: return "RaloAllocEndpoint";
    case RaloFreeEndPoint: return "RaloFreeEndPoint";
    case RaloOpenIpRx: return "RaloOpenIpRx";
    case RaloOpenIpTx: return "RaloOpenIpTx";
    case RaloCloseIpRx: return "RaloCloseIpRx";
    case RaloCloseIpTx: return "RaloCloseIpTx";
    case RaloConnectTwoWay: return "RaloConnectTwoWay";
    case RaloConnectOneWay: return "RaloConnectOneWay";
    case RaloDisconnectTwoWay: return "RaloDisconnectTwoWay";
    case RaloDisconnectOneWay: return "RaloDisconnectOneWay";
    default: return nullptr;
    }
}

// The size a command of 0xE205 to 0xE20E needs for its fixed fields.
unsigned commandSize(unsigned minor)
{
    switch (minor) {
    case RaloOpenIpRx:
    case RaloOpenIpTx: return __builtin_offsetof(RaloOpenIpS, crypto) + 1 + 4;
    case RaloConnectTwoWay:
    case RaloConnectOneWay:
    case RaloDisconnectTwoWay:
    case RaloDisconnectOneWay: return sizeof(RaloConnectS);
    default: return sizeof(RaloEndpointS);
    }
}

}  // namespace

void RaloContC::handleRequest(SigRec*& sig, unsigned sender)
{
    const unsigned minor = sig->sigNo & 0xFF;
    if (minor >= RaloAllocEndpoint && minor <= RaloDisconnectOneWay) {
        if (!ourTavikMediaProxyStarted) {
            ramlog("[RALO] Media Proxy NOT (yet) started  \n");
            return;
        }
        if (swiMonTracing_) swimonPrintf("RALO recv sig: %s", traceName(minor));
        serveCommand(sig, sender);
        return;
    }
    switch (minor) {
    case RaloSetEnable: setEnable(sig, sender); break;
    case RaloGetRunTimeData:
        if (swiMonTracing_) swimonPrintf("RALO recv sig: %s", traceName(minor));
        getRunTimeData(sender);
        break;
    case RaloEnableSwiMonTracing:
        swiMonTracing_ = true;
        RaloCtrlC::traceEnable(monitorTraceFunc);
        ramlog("[RALO] recv sig: RaloEnableSwiMonTracing\n");
        swimonPrintf("RALO recv sig: RaloEnableSwiMonTracing");
        break;
    case RaloDisableSwiMonTracing:
        if (swiMonTracing_) swimonPrintf("RALO recv sig: RaloDisableSwiMonTracing");
        ramlog("[RALO] recv sig: RaloDisableSwiMonTracing\n");
        RaloCtrlC::traceEnable(nullptr);
        swiMonTracing_ = false;
        break;
    case RaloCommandDone: commandDone(sig, sender); break;
    case RaloIamBrol:
        BrolProcId = sender;
        OsLibDeviceSynchFacadeC::ramlogPrintf("RALO BrolProcId=0x%08X", sender);
        reportState();
        break;
    default:
        if (swiMonTracing_) swimonPrintf("RALO recv sig: <unknown> !!!");
        break;
    }
}

void RaloContC::setEnable(SigRec* sig, unsigned sender)
{
    auto* request = reinterpret_cast<RaloSetEnableS*>(sig);
    auto* reply = static_cast<RaloReplySetEnableS*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(RaloReplySetEnableS), raloSigNo(RaloReplySetEnable)));
    if (sizeOf(sig) < sizeof(RaloSetEnableS)) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] RaloSetEnable of %u bytes not served\n", sizeOf(sig));
        if (reply == nullptr) return;
        reply->status = 1;
        if (sizeOf(sig) > 8) memcpy(reply->enable, &request->enable, std::min(4u, sizeOf(sig) - 8));
        OsLibDeviceSynchFacadeC::send(&reply, sender);
        return;
    }
    const unsigned enable = request->enable;
    const unsigned first = request->firstPort;
    const unsigned last = request->lastPort;
    OsLibDeviceSynchFacadeC::ramlogPrintf("RALO recv sig: RaloSetEnable=%u PortRange=%u-%u", enable, first, last);
    if (swiMonTracing_) swimonPrintf("RALO recv sig: RaloSetEnable=%u PortRange=%u-%u", enable, first, last);
    if (reply != nullptr) {
        reply->status = 0;
        memcpy(reply->enable, &request->enable, sizeof reply->enable);
        OsLibDeviceSynchFacadeC::send(&reply, sender);
    }
    if (enable != 0) {
        raloState = RaloStateEnabled;
        ramlog("RALO send sig: RaloReplySetEnable => true");
        RaloCtrlWManC__readIniFile = 1;
    } else {
        raloState = RaloStateDisabled;
        ramlog("RALO send sig: RaloReplySetEnable => false");
    }
    reportState();
}

void RaloContC::getRunTimeData(unsigned sender)
{
    auto* reply = static_cast<RaloReplyGetRunTimeDataS*>(OsLibDeviceSynchFacadeC::allocSigClear(
        sizeof(RaloReplyGetRunTimeDataS), raloSigNo(RaloReplyGetRunTimeData)));
    if (reply == nullptr) return;
    reply->status = 0;
    reply->state = raloState.load();
    reply->activeChannels = 0;
    reply->value20 = 8;
    OsLibDeviceSynchFacadeC::send(&reply, sender);
}

void RaloContC::reportState()
{
    const unsigned brol = BrolProcId;
    if (brol == 0) return;
    sendPlain(raloSigNo(raloState != 0 ? RaloEnabled : RaloDisabled), raloPlainSize, brol);
}

void RaloContC::serveCommand(SigRec* sig, unsigned sender)
{
    const unsigned minor = sig->sigNo & 0xFF;
    if (sizeOf(sig) < commandSize(minor)) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] %s of %u bytes not served\n", traceName(minor), sizeOf(sig));
        sendReply(sender);
        return;
    }
    const auto* endpoint = reinterpret_cast<const RaloEndpointS*>(sig);
    const auto* connect = reinterpret_cast<const RaloConnectS*>(sig);
    switch (minor) {
    case RaloAllocEndpoint: RaloCtrlC::AllocateEndPoint(sender, endpoint->portRef, endpoint->channel); break;
    case RaloFreeEndPoint: RaloCtrlC::FreeEndPoint(sender, endpoint->portRef, endpoint->channel); break;
    case RaloOpenIpRx: openOneWay(sig, sender, false); break;
    case RaloOpenIpTx: openOneWay(sig, sender, true); break;
    case RaloCloseIpRx: RaloCtrlC::IpCloseOneWay(sender, false, endpoint->portRef, endpoint->channel); break;
    case RaloCloseIpTx: RaloCtrlC::IpCloseOneWay(sender, true, endpoint->portRef, endpoint->channel); break;
    default: {
        const bool on = minor == RaloConnectTwoWay || minor == RaloConnectOneWay;
        const bool twoWay = minor == RaloConnectTwoWay || minor == RaloDisconnectTwoWay;
        RaloCtrlC::ConnectEndPoints(sender, on, twoWay, connect->portRefA, connect->channelA, connect->portRefB,
                                    connect->channelB);
    }
    }
}

// The text length is checked against the received size: the text and its
// NUL must lie inside the signal, else nothing is opened.
void RaloContC::openOneWay(SigRec* sig, unsigned sender, bool send)
{
    const auto* open = reinterpret_cast<const RaloOpenIpS*>(sig);
    const unsigned size = sizeOf(sig);
    const unsigned length = open->cryptoLength;
    const unsigned textAt = __builtin_offsetof(RaloOpenIpS, crypto);
    if (length > size || length + textAt + 5 > size || open->crypto[length] != '\0') {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] %s: crypto text length %u does not fit %u bytes, not served\n",
                                              send ? "RaloOpenIpTx" : "RaloOpenIpRx", length, size);
        sendReply(sender);
        return;
    }
    if (length == 0) {
        RaloCtrlC::IpOpenOneWay(sender, send, open->portRef, open->channel, open->peerAddress, open->peerPort,
                                open->localAddress, open->localPort);
        return;
    }
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] secure string received (%u characters)\n", length);
    auto* para = static_cast<RaloCtrlIpOpenOneWayPara*>(std::malloc(length + RaloCtrlIpOpenOneWayParaSize + 1));
    if (para == nullptr) {
        sendReply(sender);
        return;
    }
    memset(para, 0, RaloCtrlIpOpenOneWayParaSize);
    para->direction = send ? 1 : 0;
    para->portRef = open->portRef;
    para->channel = open->channel;
    para->remoteAddr = open->peerAddress;
    para->remotePort = static_cast<uint16_t>(open->peerPort);
    para->localAddr = open->localAddress;
    para->localPort = static_cast<uint16_t>(open->localPort);
    para->dataCipher.SecureStringLen = length;
    memcpy(para->dataCipher.SecureString(), open->crypto, length + 1);
    RaloCtrlC::IpOpenOneWayV2(sender, true, para);
}

void RaloContC::commandDone(SigRec* sig, unsigned sender)
{
    if (sender != RaloCallBackPid || sizeOf(sig) < __builtin_offsetof(RaloCommandDoneS, reply)) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] RaloCommandDone from 0x%08X dropped\n", sender);
        return;
    }
    const unsigned requester = reinterpret_cast<const RaloCommandDoneS*>(sig)->requester;
    if (requester != 0) sendReply(requester);
}
