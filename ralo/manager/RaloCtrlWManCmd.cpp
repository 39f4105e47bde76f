// The manager's commands: one record at a time, answered before the
// endpoints reconcile.

#include "RaloCtrlWManC.h"

#include "RaloCtrlCmdQueC.h"
#include "RaloEndPointC.h"
#include "RaloEndPointIpDataC.h"
#include "RaloEndPointListC.h"
#include "RaloEndPointUdpC.h"
#include "RaloEnvC.h"
#include "RaloFileC.h"
#include "RaloPayLoadC.h"
#include "RaloXOsConC.h"
#include "RaloXOsMemC.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Sockets whose close waits until every worker has taken the start and
// restart records sent before: a slot may still send on them till then.
// Never destroyed: the manager thread may still run while statics end at exit.
int startsInFlight = 0;
std::vector<unsigned>& closeDeferred = *new std::vector<unsigned>;

void tryDelete(unsigned udpId) {
    if (auto* udp = dynamic_cast<RaloEndPointUdpC*>(RaloObjIdC::getObjPtr(udpId, false))) udp->doTryDelete();
}

const char* addressText(std::uint32_t address, char (&text)[16]) {
    const in_addr value{htonl(address)};
    inet_ntop(AF_INET, &value, text, sizeof text);
    return text;
}

template <typename Answer, typename Request>
Answer echo(const Request& request, std::uint32_t code) {
    Answer answer;
    std::memset(&answer, 0, sizeof answer);
    answer.head = {sizeof answer, code};
    answer.requester = request.requester;
    return answer;
}

// The answer of a direction's open or close: result 1 without the endpoint.
template <typename Request, typename Direction>
RaloCtrlCmdMan2IpOneWayS oneWayReply(const Request& request, std::uint32_t code, bool found, const Direction& which) {
    auto reply = echo<RaloCtrlCmdMan2IpOneWayS>(request, code);
    reply.result = found ? 0 : 1;
    reply.portRef = which.portRef;
    reply.channel = which.channel;
    reply.direction = which.direction;
    return reply;
}

}  // namespace

void RaloCtrlWManC::startSent() { ++startsInFlight; }

void RaloCtrlWManC::answer(RaloCtrlSockC* socket, const RaloCtrlCmdS* record) {
    const int result = CtrlSend(socket, record);
    if (result != 0) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "failed: CtrlSend(sptr, &cmd) => ret=%i", result);
}

void RaloCtrlWManC::IfCtrlWorkForCmd(RaloCtrlSockC* socket, RaloCtrlCmdS* record) {
    if (RaloCtrlWManC__readIniFile.exchange(0) != 0) RaloFileC::readIniFile();
    RaloEndPointListC* list = getEndPointList();
    switch (record->cmd) {
        case RaloCtrlCmdMan1QueueState: {
            auto* request = reinterpret_cast<RaloCtrlCmdMan1QueueStateS*>(record);
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "%28s Async=0x%016lX Ret=0x%016lX", "QueueState",
                            reinterpret_cast<unsigned long>(request->secondQueue),
                            reinterpret_cast<unsigned long>(request->replyQueue));
            if (request->replyQueue != nullptr && relay != nullptr) relay->setQueues(request->secondQueue, request->replyQueue);
            RaloCtrlCmdMan2QueueStateS reply{{sizeof reply, RaloCtrlCmdMan2QueueState}, request->word8, 0};
            answer(socket, &reply.head);
            RaloXOsConC::openConsole();
            break;
        }
        case RaloCtrlCmdMan1ShutDown: {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "%28s", "ShutDown");
            core.shutDown(0);
            list->shutDown(core);
            core.shutDown(1);
            RaloCtrlCmdS reply{RaloCtrlCmdMinLen, RaloCtrlCmdMan2ShutDown};
            answer(socket, &reply);
            break;
        }
        case RaloCtrlCmdMan1ConfigTosByte: {
            auto* request = reinterpret_cast<RaloCtrlCmdMan1ConfigTosByteS*>(record);
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "%28s tosByte=0x%02X", "1ConfigTosByte", request->tos);
            RaloEndPointUdpC::setNoChecksum(1);
            RaloEndPointUdpC::setTosByte(request->tos);
            auto reply = echo<RaloCtrlCmdMan2ConfigTosByteS>(*request, RaloCtrlCmdMan2ConfigTosByte);
            reply.tos = request->tos;
            answer(socket, &reply.head);
            break;
        }
        case RaloCtrlCmdMan1HeartBeat: {
            auto* request = reinterpret_cast<RaloCtrlCmdMan1HeartBeatS*>(record);
            core.heartBeat(request->count);
            RaloFileC::heartBeat1S(request->count);
            RaloPayLoadC::heartBeat();
            RaloXOsMemC::heartBeat();
            auto reply = echo<RaloCtrlCmdMan2HeartBeatS>(*request, RaloCtrlCmdMan2HeartBeat);
            reply.count = request->count;
            answer(socket, &reply.head);
            break;
        }
        case RaloCtrlCmdMan1EndPointAlloc:
        case RaloCtrlCmdMan1EndPointFree: {
            auto* request = reinterpret_cast<RaloCtrlCmdMan1EndPointS*>(record);
            const bool alloc = record->cmd == RaloCtrlCmdMan1EndPointAlloc;
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "%28s PortRef=%u,Channel=%u", alloc ? "EndPointAlloc" : "EndPointFree",
                            request->portRef, request->channel);
            auto reply = echo<RaloCtrlCmdMan2EndPointS>(*request, record->cmd + 1);
            reply.portRef = request->portRef;
            reply.channel = request->channel;
            if (alloc) {
                RaloEndPointC* endPoint = list->epNew(request->portRef, request->channel);
                if (endPoint != nullptr) endPoint->newInit();
                reply.result = endPoint != nullptr ? 1 : 0;
            } else {
                reply.result = static_cast<std::uint32_t>(list->epDel(core, request->portRef, request->channel));
            }
            answer(socket, &reply.head);
            break;
        }
        case RaloCtrlCmdMan1IpOpenOneWay:
            ipOpenOneWay(socket, record);
            break;
        case RaloCtrlCmdMan1IpCloseOneWay:
            ipCloseOneWay(socket, record);
            break;
        case RaloCtrlCmdMan1ConnectEndPoints:
            connectEndPoints(socket, record);
            break;
        case RaloCtrlCmdMan1EndPointTestData: {
            auto* request = reinterpret_cast<RaloCtrlCmdMan1EndPointTestDataS*>(record);
            if (RaloEndPointC* endPoint = list->epGet(request->portRef, request->channel)) {
                endPoint->handletestData(core, request->testData);
            } else {
                RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "(ePdst == NULL)");
            }
            RaloCtrlCmdMan2EndPointTestDataS reply{};
            reply.head = {sizeof reply, RaloCtrlCmdMan2EndPointTestData};
            reply.word12 = request->word12;
            reply.portRef = request->portRef;
            reply.channel = request->channel;
            answer(socket, &reply.head);
            break;
        }
        case RaloCtrlCmdThr3CounterData:
            counterData(record);
            break;
        case RaloCtrlCmdThr2SocketRecvStart:
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "%28s", "ret  SocketRecvStart");
            if (startsInFlight > 0 && --startsInFlight == 0) {
                std::vector<unsigned> due;
                due.swap(closeDeferred);
                for (unsigned id : due) tryDelete(id);
            }
            break;
        case RaloCtrlCmdThr2SocketRecvStop:
            recvStopped(record);
            break;
        case RaloCtrlCmdMan1ListObjs:
            RaloObjIdC::list(reinterpret_cast<RaloCtrlCmdMan1ListObjsS*>(record)->type);
            break;
        case RaloCtrlCmdMan1TestStart:
            break;
        case RaloCtrlCmdMan1Test40:
        case RaloCtrlCmdMan1Test44: {
            RaloCtrlCmdBufS reply;
            std::memcpy(&reply, record, record->len);
            reply.head.cmd = record->cmd + 1;
            answer(socket, &reply.head);
            break;
        }
        default:
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "failed: ");
            break;
    }
}

void RaloCtrlWManC::ipOpenOneWay(RaloCtrlSockC* socket, RaloCtrlCmdS* record) {
    auto* request = reinterpret_cast<RaloCtrlCmdMan1IpOpenOneWayS*>(record);
    RaloCtrlIpOpenOneWayPara* para = request->para;
    if (para == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "failed: (paraPtr == NULL)");
        return;
    }
    if (para->dataCipher.RtpCipher > RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_32) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "failed: unknown enum RaloCtrlRTPCIPHER_...");
        return;
    }
    char local[16];
    char remote[16];
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn,
                    "%28s %sPortRef=%u,Channel=%u local.IP=%-16s.Port=%5u remote.IP=%-16s.Port=%5u", "IpOpenOneWay",
                    para->direction == 1 ? "TX " : "RX ", para->portRef, para->channel, addressText(para->localAddr, local),
                    para->localPort, addressText(para->remoteAddr, remote), para->remotePort);
    auto* localIp = new RaloEndPointIpDataC('l', para->localAddr, para->localPort);
    auto* remoteIp = new RaloEndPointIpDataC('r', para->remoteAddr, para->remotePort);
    RaloEndPointC* endPoint = getEndPointList()->epGet(para->portRef, para->channel);
    if (endPoint != nullptr) {
        endPoint->resetIncomingData();
        endPoint->setIpData(&localIp, &remoteIp);
        if (para->direction == 1) {
            endPoint->setIpTx(para->dataCipher);
        } else {
            endPoint->setIpRx(para->dataCipher);
        }
    }
    delete localIp;
    delete remoteIp;
    auto reply = oneWayReply(*request, RaloCtrlCmdMan2IpOpenOneWay, endPoint != nullptr, *para);
    answer(socket, &reply.head);
    if (endPoint != nullptr) endPoint->handleNewData(core);
    // The key bytes end with the command.
    para->wipeKey();
    std::free(para);
}

void RaloCtrlWManC::ipCloseOneWay(RaloCtrlSockC* socket, RaloCtrlCmdS* record) {
    auto* request = reinterpret_cast<RaloCtrlCmdMan1IpCloseOneWayS*>(record);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "%28s  %s PortRef=%u,Channel=%u", "IpCloseOneWay",
                    request->direction == 1 ? "TX  " : "RX  ", request->portRef, request->channel);
    RaloEndPointC* endPoint = getEndPointList()->epGet(request->portRef, request->channel);
    if (endPoint != nullptr) {
        endPoint->resetIncomingData();
        if (request->direction == 1) {
            endPoint->clrIpTx();
        } else {
            endPoint->clrIpRx();
        }
    }
    auto reply = oneWayReply(*request, RaloCtrlCmdMan2IpCloseOneWay, endPoint != nullptr, *request);
    answer(socket, &reply.head);
    if (endPoint != nullptr) endPoint->handleNewData(core);
}

void RaloCtrlWManC::connectEndPoints(RaloCtrlSockC* socket, RaloCtrlCmdS* record) {
    auto* request = reinterpret_cast<RaloCtrlCmdMan1ConnectEndPointsS*>(record);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "%28s %s %s src.PortRef=%u.Channel=%u dst.PortRef=%u.Channel=%u",
                    "ConnectEndPoints", request->connect ? "on  " : "off ", request->twoWay ? "twoWay " : "oneWay ",
                    request->srcPortRef, request->srcChannel, request->dstPortRef, request->dstChannel);
    RaloEndPointListC* list = getEndPointList();
    RaloEndPointC* d = list->epGet(request->dstPortRef, request->dstChannel);
    RaloEndPointC* s = list->epGet(request->srcPortRef, request->srcChannel);
    const bool same = request->dstPortRef == request->srcPortRef && request->dstChannel == request->srcChannel;
    const bool error = same || d == nullptr || s == nullptr;
    if (!error) {
        d->resetIncomingData();
        s->resetIncomingData();
        if (request->twoWay && request->connect) {
            d->setObjIdTarget(s);
            s->setObjIdTarget(d);
        } else if (request->twoWay) {
            d->clrObjIdTarget(s);
            s->clrObjIdTarget(d);
        } else if (request->connect) {
            s->setObjIdTarget(d);
        } else {
            s->clrObjIdTarget(d);
        }
    }
    RaloCtrlCmdMan2ConnectEndPointsS reply{};
    reply.head = {sizeof reply, RaloCtrlCmdMan2ConnectEndPoints};
    reply.result = error ? 1 : 0;
    reply.requester = request->requester;
    reply.dstPortRef = request->dstPortRef;
    reply.dstChannel = request->dstChannel;
    reply.connect = request->connect;
    reply.twoWay = request->twoWay;
    reply.srcPortRef = request->srcPortRef;
    reply.srcChannel = request->srcChannel;
    answer(socket, &reply.head);
    if (error) return;
    s->handleNewData(core);
    d->handleNewData(core);
}

void RaloCtrlWManC::counterData(RaloCtrlCmdS* record) {
    auto* report = reinterpret_cast<RaloCtrlCmdThr3CounterReportS*>(record);
    for (unsigned i = 0; i < RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD; ++i) {
        const RaloCtrlCmdThr3CounterDataS& entry = report->counters[i];
        if (entry.valid != 0) continue;
        if (auto* unit = dynamic_cast<RaloCoreSockUseC*>(RaloObjIdC::getObjPtr(entry.recvCoreSockUseId, false))) {
            unit->setTimingRecvSend(report->heartBeat, entry);
        }
        if (auto* unit = dynamic_cast<RaloCoreSockUseC*>(RaloObjIdC::getObjPtr(entry.sendCoreSockUseId, false))) {
            unit->setCounterSend(report->heartBeat, entry);
        }
    }
    void* block = report->counters;
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block);
}

void RaloCtrlWManC::recvStopped(RaloCtrlCmdS* record) {
    auto* stop = reinterpret_cast<RaloCtrlCmdThr1SocketRecvStopS*>(record);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "%28s", "ret  SocketRecvStop");
    decWaitForThreadAnswer();
    auto* unit = dynamic_cast<RaloCoreSockUseC*>(RaloObjIdC::getObjPtr(stop->coreSockUseId, true));
    if (unit == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "(coreSockUseObjPtr == NULL)");
        return;
    }
    unit->useSocketRecvStopped();
    if (startsInFlight > 0) {
        closeDeferred.push_back(stop->udpId);
    } else {
        tryDelete(stop->udpId);
    }
}
