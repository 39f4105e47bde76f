// The reconciliation: brings an endpoint's socket, receive unit and worker
// slot in line with what the commands asked for, with at most one record
// to the worker, and re-commands the endpoint that sends into it.

#include "RaloCoreC.h"
#include "RaloCtrlWManC.h"
#include "RaloEndPointC.h"
#include "RaloEndPointIpDataC.h"
#include "RaloEndPointUdpC.h"
#include "RaloEnvC.h"

#include <cstring>

namespace {

int handleNewCallsCounter = 0;
const int nestingMax = 2;

}  // namespace

void RaloEndPointC::handleNewData(RaloCoreC& core) {
    ++handleNewCallsCounter;
    if (handleNewCallsCounter <= nestingMax) handleNewData2(core);
    --handleNewCallsCounter;
}

void RaloEndPointC::traceFlags(const char* step) const {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn,
                    "%28s PortRef=%u Channel=%u NewIpRxOn=%u NewIpTxOn=%u NewLocalIpData=%u NewRemoteIpData=%u "
                    "NewEndPointObjIdTarget=%u",
                    step, portRef, channel, NewIpRxOn, NewIpTxOn, NewLocalIpData, NewRemoteIpData, NewEndPointObjIdTarget);
}

void RaloEndPointC::dropEqualRequests() {
    RaloEndPointUdpC* u = workingEpUdpPtr;
    if (u == nullptr) return;
    if (NewLocalIpData && incomingLocalIpPtr == nullptr) {
        NewLocalIpData = 0;
    } else if (NewLocalIpData && RaloEndPointIpDataC::compare(incomingLocalIpPtr, u->workingLocalIpPtr)) {
        delete incomingLocalIpPtr;
        incomingLocalIpPtr = nullptr;
        NewLocalIpData = 0;
    }
    if (NewRemoteIpData && incomingRemoteIpPtr == nullptr) {
        NewRemoteIpData = 0;
    } else if (NewRemoteIpData && RaloEndPointIpDataC::compare(incomingRemoteIpPtr, u->workingRemoteIpPtr)) {
        delete incomingRemoteIpPtr;
        incomingRemoteIpPtr = nullptr;
        NewRemoteIpData = 0;
    }
    if (NewIpRxOn && ipRxOn == u->workingIpRxOn) NewIpRxOn = 0;
    if (NewIpTxOn && ipTxOn == u->workingIpTxOn) NewIpTxOn = 0;
}

void RaloEndPointC::takeTarget() {
    if (!NewEndPointObjIdTarget) return;
    if (workingEndPointObjIdTarget == nullptr && incomingEndPointObjIdTarget != nullptr) {
        setworkingEndPointObjIdTarget(incomingEndPointObjIdTarget);
        incomingEndPointObjIdTarget = nullptr;
    } else if (workingEndPointObjIdTarget != nullptr && incomingEndPointObjIdTarget == nullptr) {
        if (workingEndPointObjIdTarget->workingEndPointObjIdSource == this) {
            workingEndPointObjIdTarget->workingEndPointObjIdSource = nullptr;
        }
        setworkingEndPointObjIdTarget(nullptr);
    } else {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "shall not be happend");
        return;
    }
    if (workingEpUdpPtr != nullptr) workingEpUdpPtr->recvRestartNeeded = 1;
    NewEndPointObjIdTarget = 0;
}

// False when no socket could be made or bound: the address stays pending.
bool RaloEndPointC::takeLocalAddress(RaloCoreC& core) {
    if (!NewLocalIpData || incomingLocalIpPtr == nullptr) return true;
    // Another local address: a socket of its own, the old one goes as at
    // deletion; what was working on it carries over.
    RaloEndPointUdpC* old = workingEpUdpPtr;
    const unsigned char rxOn = old != nullptr ? old->workingIpRxOn : 0;
    const unsigned char txOn = old != nullptr ? old->workingIpTxOn : 0;
    RaloEndPointIpDataC* remote = nullptr;
    if (old != nullptr) {
        remote = old->workingRemoteIpPtr;
        old->workingRemoteIpPtr = nullptr;
        old->doUnLinkFromParent();
        workingEpUdpPtr = nullptr;
    }
    auto* u = new RaloEndPointUdpC(this);
    RaloEndPointUdpC* holder = u;
    if (u->doSetSockOpt(&holder) != 0 || holder->doBind(&holder, incomingLocalIpPtr) != 0) {
        if (remote != nullptr && incomingRemoteIpPtr == nullptr) {
            incomingRemoteIpPtr = remote;
            NewRemoteIpData = 1;
        } else {
            delete remote;
        }
        return false;
    }
    u->workingIpRxOn = rxOn;
    u->workingIpTxOn = txOn;
    u->workingRemoteIpPtr = remote;
    workingEpUdpPtr = u;
    u->workingLocalIpPtr = incomingLocalIpPtr;
    incomingLocalIpPtr = nullptr;
    NewLocalIpData = 0;
    u->myEpUdpSocketRecvPtr = core.findFreeSocketDataUnit();
    if (u->myEpUdpSocketRecvPtr == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "can't find free object off class RaloCoreSockUseC");
        if (core.getCoreCount() == 0) {
            RaloEnvC::traceErrorToStdErr(__FILE__, __LINE__,
                                         "endpoint PortRef=%u,Channel=%u gets no receive unit: no core for relay workers, "
                                         "its media will not be relayed",
                                         portRef, channel);
        }
        return true;
    }
    u->myEpUdpSocketRecvPtr->take(portRef, channel);
    u->recvStartNeeded = 1;
    return true;
}

void RaloEndPointC::sendRecord(RaloCoreC&) {
    RaloEndPointUdpC* u = workingEpUdpPtr;
    const RaloCtrlCmdE code = u->recvStartNeeded     ? RaloCtrlCmdThr1SocketRecvStart
                              : u->recvRestartNeeded ? RaloCtrlCmdThr1SocketRecvReStart
                                                     : RaloCtrlCmdE{};
    u->recvStartNeeded = 0;
    u->recvRestartNeeded = 0;
    if (code == RaloCtrlCmdE{}) return;
    if (u->myEpUdpSocketRecvPtr == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "can't find object off class RaloCoreSockUseC");
        return;
    }
    RaloCtrlCmdThr1SocketRecvStartS record;
    std::memset(&record, 0, sizeof record);
    record.head = {sizeof record, code};
    record.endPointId = getObjId();
    record.recv.udpId = u->getObjId();
    record.recv.socket = u->getSocket();
    if (u->workingRemoteIpPtr != nullptr) {
        record.recv.addressLength = sizeof(sockaddr_in);
        record.recv.address = *u->workingRemoteIpPtr->getAddrStructPtr();
    }
    record.recv.cipher = rxDataCipher;
    RaloEndPointC* w = workingEndPointObjIdTarget;
    RaloEndPointUdpC* wu = w != nullptr ? w->workingEpUdpPtr : nullptr;
    record.send.socket = -1;
    if (w != nullptr && wu != nullptr) {
        record.transmitOn = wu->workingIpTxOn;
        record.send.coreSockUseId = wu->myEpUdpSocketRecvPtr != nullptr ? wu->myEpUdpSocketRecvPtr->getObjId() : 0;
        record.send.udpId = wu->getObjId();
        record.send.socket = wu->getSocket();
        record.send.portRef = w->portRef;
        record.send.channel = w->channel;
        if (wu->workingRemoteIpPtr != nullptr) {
            record.send.addressLength = sizeof(sockaddr_in);
            record.send.address = *wu->workingRemoteIpPtr->getAddrStructPtr();
        }
        record.send.cipher = w->txDataCipher;
    }
    if (w != nullptr && w->workingEndPointObjIdSource == nullptr) w->workingEndPointObjIdSource = this;
    u->myEpUdpSocketRecvPtr->useSocketRecvStart(&record);
    explicit_bzero(&record, sizeof record);
}

void RaloEndPointC::handleNewData2(RaloCoreC& core) {
    traceFlags("handleNewData-1");
    dropEqualRequests();
    if (NewEndPointObjIdTarget && incomingEndPointObjIdTarget == workingEndPointObjIdTarget) NewEndPointObjIdTarget = 0;
    traceFlags("handleNewData-2");
    if (workingEpUdpPtr != nullptr) {
        workingEpUdpPtr->recvStartNeeded = 0;
        workingEpUdpPtr->recvRestartNeeded = 0;
    }
    takeTarget();
    if (!takeLocalAddress(core)) return;
    RaloEndPointUdpC* u = workingEpUdpPtr;
    if (u == nullptr) return;
    if (NewRemoteIpData) {
        delete u->workingRemoteIpPtr;
        u->workingRemoteIpPtr = incomingRemoteIpPtr;
        incomingRemoteIpPtr = nullptr;
        u->recvRestartNeeded = 1;
        NewRemoteIpData = 0;
    }
    if (NewIpRxOn) {
        u->workingIpRxOn = ipRxOn;
        u->recvRestartNeeded = 1;
        NewIpRxOn = 0;
    }
    if (NewIpTxOn) {
        u->workingIpTxOn = ipTxOn;
        u->recvRestartNeeded = 1;
        NewIpTxOn = 0;
    }
    if (targetChanged) {
        u->recvRestartNeeded = 1;
        targetChanged = 0;
    }
    sendRecord(core);
    if (RaloEndPointC* s = workingEndPointObjIdSource) {
        s->targetChanged = 1;
        s->handleNewData(core);
    }
}
