// Requests on an endpoint: they change only what is asked for; the
// reconciliation (RaloEndPointReconcile.cpp) makes them work.

#include "RaloEndPointC.h"

#include "RaloCoreC.h"

#include "RaloEndPointIpDataC.h"
#include "RaloEndPointUdpC.h"
#include "RaloEnvC.h"

#include <cstring>
#include <string.h>

namespace {

void wipe(RaloCtrlIpOpenOneWayDataCipher& cipher) { explicit_bzero(&cipher, sizeof cipher); }

// A text that decoded to nothing usable differs from no text at all.
bool textMarkChanged(const RaloCtrlIpOpenOneWayDataCipher& a, const RaloCtrlIpOpenOneWayDataCipher& b) {
    return (a.SecureStringLen != 0) != (b.SecureStringLen != 0);
}

// Takes a cipher; true when it differs from the one held.
bool takeCipher(RaloCtrlIpOpenOneWayDataCipher& held, const RaloCtrlIpOpenOneWayDataCipher& cipher) {
    if (checkIfSecureDateChanged(held, cipher) == 0 && !textMarkChanged(held, cipher)) return false;
    std::memcpy(&held, &cipher, sizeof held);
    // The text stays with the command's record.
    held.SecureStringPtr = nullptr;
    return true;
}

}  // namespace

int checkIfSecureDateChanged(const RaloCtrlIpOpenOneWayDataCipher& a, const RaloCtrlIpOpenOneWayDataCipher& b) {
    if (a.RtpCipher != b.RtpCipher) return 1;
    if (a.MasterKeyLength != b.MasterKeyLength) return 2;
    if (a.SaltLength != b.SaltLength) return 3;
    const unsigned keyLength = a.MasterKeyLength < sizeof a.MasterKey ? a.MasterKeyLength : sizeof a.MasterKey;
    if (std::memcmp(a.MasterKey, b.MasterKey, keyLength) != 0) return 4;
    const unsigned saltLength = a.SaltLength < sizeof a.Salt ? a.SaltLength : sizeof a.Salt;
    if (std::memcmp(a.Salt, b.Salt, saltLength) != 0) return 5;
    return 0;
}

RaloEndPointC::RaloEndPointC(std::uint32_t port, std::uint32_t chan)
    : portRef(port), channel(chan), NewIpRxOn(0), NewIpTxOn(0), NewLocalIpData(0), NewRemoteIpData(0),
      NewEndPointObjIdTarget(0), ipRxOn(0), ipTxOn(0), incomingLocalIpPtr(nullptr), incomingRemoteIpPtr(nullptr),
      incomingEndPointObjIdTarget(nullptr), workingEndPointObjIdTarget(nullptr), targetChanged(0),
      workingEndPointObjIdSource(nullptr), workingEpUdpPtr(nullptr), connectObjIdTarget(nullptr),
      connectObjIdSource(nullptr), txDataCipher{}, rxDataCipher{} {
    setNewFL(__FILE__, __LINE__, "RaloEndPointC");
}

RaloEndPointC::~RaloEndPointC() {
    if (workingEpUdpPtr != nullptr) {
        workingEpUdpPtr->doUnLinkFromParent();
        workingEpUdpPtr = nullptr;
    }
    if (connectObjIdTarget != nullptr) clrObjIdTarget(connectObjIdTarget);
    if (connectObjIdSource != nullptr) connectObjIdSource->clrObjIdTarget(this);
    delete incomingLocalIpPtr;
    delete incomingRemoteIpPtr;
    wipe(txDataCipher);
    wipe(rxDataCipher);
}

// A connection commanded over another one leaves links that the deleted
// endpoint's own clearing does not reach; none may outlive it. A lost
// working target makes the next reconciliation restart the slot without it.
bool RaloEndPointC::forget(RaloEndPointC* gone) {
    if (workingEndPointObjIdSource == gone) workingEndPointObjIdSource = nullptr;
    if (connectObjIdSource == gone && gone->connectObjIdTarget != this) connectObjIdSource = nullptr;
    if (connectObjIdTarget == gone && gone->connectObjIdSource != this) connectObjIdTarget = nullptr;
    if (incomingEndPointObjIdTarget == gone) incomingEndPointObjIdTarget = nullptr;
    if (workingEndPointObjIdTarget != gone) return false;
    setworkingEndPointObjIdTarget(nullptr);
    targetChanged = 1;
    return true;
}

void RaloEndPointC::newInit() {
    txDataCipher.RtpCipher = RaloCtrlRTPCIPHER_NO_SECURITY;
    rxDataCipher.RtpCipher = RaloCtrlRTPCIPHER_NO_SECURITY;
}

void RaloEndPointC::resetIncomingData() {
    NewIpRxOn = NewIpTxOn = NewLocalIpData = NewRemoteIpData = NewEndPointObjIdTarget = 0;
    ipRxOn = 0;
    ipTxOn = 0;
    delete incomingLocalIpPtr;
    incomingLocalIpPtr = nullptr;
    delete incomingRemoteIpPtr;
    incomingRemoteIpPtr = nullptr;
    incomingEndPointObjIdTarget = nullptr;
}

void RaloEndPointC::setIncomingAllTrue() { NewIpRxOn = NewIpTxOn = NewLocalIpData = NewRemoteIpData = NewEndPointObjIdTarget = 1; }

void RaloEndPointC::setIpData(RaloEndPointIpDataC** local, RaloEndPointIpDataC** remote) {
    if (local == nullptr) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "check parameter: (localIp == NULL)");
    else if (*local == nullptr) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "check parameter: (*localIp == NULL)");
    if (remote == nullptr) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "check parameter: (remoteIp == NULL)");
    else if (*remote == nullptr) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "check parameter: (*remoteIp == NULL)");
    if (incomingLocalIpPtr != nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "check parameter: (this->incomingLocalIpPtr)");
        delete incomingLocalIpPtr;
    }
    if (incomingRemoteIpPtr != nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "check parameter: (this->incomingRemoteIpPtr)");
        delete incomingRemoteIpPtr;
    }
    incomingLocalIpPtr = *local;
    *local = nullptr;
    incomingRemoteIpPtr = *remote;
    *remote = nullptr;
    NewLocalIpData = 1;
    NewRemoteIpData = 1;
}

void RaloEndPointC::setIpRx(const RaloCtrlIpOpenOneWayDataCipher& cipher) {
    // A new key must reach the worker at once.
    if (takeCipher(rxDataCipher, cipher)) targetChanged = 1;
    ipRxOn = 1;
    NewIpRxOn = 1;
    if (workingEndPointObjIdTarget == nullptr && connectObjIdTarget != nullptr) setObjIdTarget(connectObjIdTarget);
}

void RaloEndPointC::setIpTx(const RaloCtrlIpOpenOneWayDataCipher& cipher) {
    if (takeCipher(txDataCipher, cipher)) targetChanged = 1;
    ipTxOn = 1;
    NewIpTxOn = 1;
}

void RaloEndPointC::clrIpRx() {
    NewIpRxOn = 1;
    ipRxOn = 0;
    if (ipTxOn == 0) clrIpData();
}

void RaloEndPointC::clrIpTx() {
    NewIpTxOn = 1;
    ipTxOn = 0;
    if (ipRxOn == 0) clrIpData();
}

void RaloEndPointC::clrIpData() {
    if (incomingLocalIpPtr != nullptr) {
        delete incomingLocalIpPtr;
        incomingLocalIpPtr = nullptr;
        NewLocalIpData = 1;
    }
    if (incomingRemoteIpPtr != nullptr) {
        delete incomingRemoteIpPtr;
        incomingRemoteIpPtr = nullptr;
        NewRemoteIpData = 1;
    }
}

void RaloEndPointC::setObjIdTarget(RaloEndPointC* target) {
    if (connectObjIdTarget != nullptr && connectObjIdTarget != target) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "check enviroment: failed");
    }
    if (target->connectObjIdSource != nullptr && target->connectObjIdSource != this) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "check parameter: failed");
    }
    connectObjIdTarget = target;
    target->connectObjIdSource = this;
    NewEndPointObjIdTarget = 1;
    incomingEndPointObjIdTarget = target;
}

void RaloEndPointC::clrObjIdTarget(RaloEndPointC* target) {
    if (target != connectObjIdTarget) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "check parameter: (this->connectObjIdTarget != endPointObjIdTarget)");
    }
    if (target->connectObjIdSource != this) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "check parameter: (endPointObjIdTarget->connectObjIdSource != this)");
    }
    connectObjIdTarget = nullptr;
    target->connectObjIdSource = nullptr;
    NewEndPointObjIdTarget = 1;
    incomingEndPointObjIdTarget = nullptr;
}

void RaloEndPointC::setworkingEndPointObjIdTarget(RaloEndPointC* target) {
    if (target == workingEndPointObjIdTarget) return;
    workingEndPointObjIdTarget = target;
    if (target == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "%28s PortRef=%u Channel=%u workingEndPointObjIdTarget=0x%08X",
                        "set #############", portRef, channel, 0u);
    }
}

void RaloEndPointC::handletestData(RaloCoreC&, void* data) {
    if (workingEpUdpPtr == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "check environment: (this->workingEpUdpPtr == NULL)");
        return;
    }
    if (workingEpUdpPtr->myEpUdpSocketRecvPtr == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx,
                        "check environment: (this->workingEpUdpPtr->myEpUdpSocketRecvPtr == NULL)");
        return;
    }
    workingEpUdpPtr->myEpUdpSocketRecvPtr->sendEndPointTestDataCmd(data);
}
