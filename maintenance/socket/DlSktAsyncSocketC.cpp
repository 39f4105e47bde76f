#include "DlSktAsyncSocketC.h"

#include "DlMonTracer.h"
#include "DlSktDownstreamEventInterfaceC.h"
#include "DlSktRegistry.h"
#include "DlSktRouting.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmUtiWatchdogAsynchFacadeC.h"

#include <cstring>

// Indexed by family * 6 + role * 3 + type.
unsigned char const DlSktOpenRule[12] = {2, 1, 0, 2, 1, 0, 1, 1, 1, 1, 1, 1};
unsigned char const DlSktCloseRule[12] = {2, 1, 0, 2, 1, 0, 1, 1, 1, 1, 1, 1};
unsigned char const DlSktConnectRule[12] = {0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
unsigned char const DlSktListenRule[12] = {0, 0, 0, 1, 1, 0, 0, 0, 0, 2, 1, 0};

namespace {

const unsigned waitStepMs = 10000;

}  // namespace

DlSktAsyncSocketC::DlSktAsyncSocketC(DlTypFamily family, DlTypSocketType type, unsigned int options,
                                     DlTypApplicationPortC const& port, DlTypSocketRole role)
    : myDownstreamInterfaceP(nullptr), myFamily(family), myLocalPort(port), myRemoteAddress(nullptr),
      myDsBlocked(false), mySocketOptions(options), myType(type),
      myApplicationProcId(OsLibDeviceSynchFacadeC::getCurrentPid()), mySocketRole(role), pending_(nullptr),
      pendingTo_(nullptr)
{
    dlSktRegistryAdd(this);
}

DlSktAsyncSocketC::~DlSktAsyncSocketC()
{
    dlSktRegistryRemove(this);
    closeQuietly();
    delete myRemoteAddress;
    delete myDownstreamInterfaceP;
    arLibDataFreeBuf(pending_);
}

void DlSktAsyncSocketC::closeQuietly()
{
    DlTypError ignored = DlTypErrorNone;
    DlSktAsyncSocketC::close(ignored);
}

bool DlSktAsyncSocketC::validateInstance(DlSktAsyncSocketC const* socket) { return dlSktRegistryHolds(socket); }

bool DlSktAsyncSocketC::carryOut(unsigned char const* table, DlTypError& error, bool& result) const
{
    error = DlTypErrorNone;
    unsigned const index = static_cast<unsigned>(myFamily) * 6 + static_cast<unsigned>(mySocketRole) * 3 +
                           static_cast<unsigned>(myType);
    switch (index < 12 ? table[index] : 0) {
    case 1:
        return true;
    case 2:
        result = true;
        return false;
    default:
        error = DlTypErrorNotAllowed;
        result = false;
        return false;
    }
}

bool DlSktAsyncSocketC::nothingToSend(ArTypDataStruct*& data, DlTypError& error) const
{
    error = DlTypErrorNone;
    if (data != nullptr && data->dataLen != 0)
        return false;
    arLibDataFreeBuf(data);
    if ((mySocketOptions & DlTypSocketProtocolDeliveryConfirmation) != 0) {
        dlSktReport('W', 28362, handle(), 0, 0);
        error = DlTypErrorNoData;
    }
    return true;
}

void DlSktAsyncSocketC::sendToOwner(void* signal) const
{
    if (signal == nullptr)
        return;
    OsLibDeviceSynchFacadeC::send(&signal, myApplicationProcId);
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
}

void DlSktAsyncSocketC::dropTransport()
{
    delete myDownstreamInterfaceP;
    myDownstreamInterfaceP = nullptr;
}

void DlSktAsyncSocketC::setSocketOptions(unsigned int options)
{
    mySocketOptions = options;
    if (myDownstreamInterfaceP == nullptr)
        return;
    if (myFamily == DlTypFamilyInternet)
        myDownstreamInterfaceP->setSocketOptions(options);
    else
        dlSktReport('W', 28402, options, 0, 0);
}

void DlSktAsyncSocketC::addSocket() const
{
    auto* signal = static_cast<DlSktAddSocketS*>(OsLibDeviceSynchFacadeC::allocSig(sizeof(DlSktAddSocketS), DlSktSigAddSocket));
    if (signal == nullptr)
        return;
    signal->head.handle = handle();
    signal->owner = myApplicationProcId;
    signal->role = mySocketRole;
    signal->type = myType;
    signal->family = myFamily;
    signal->localPort = static_cast<unsigned short>(myLocalPort);
    if (!sendSignalToDlPrcProc(reinterpret_cast<void**>(&signal)))
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
}

void DlSktAsyncSocketC::removeSocket() const
{
    auto* signal = static_cast<DlSktHandleSigS*>(OsLibDeviceSynchFacadeC::allocSig(sizeof(DlSktHandleSigS), DlSktSigRemoveSocket));
    if (signal == nullptr)
        return;
    signal->handle = handle();
    if (!sendSignalToDlPrcProc(reinterpret_cast<void**>(&signal)))
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
}

bool DlSktAsyncSocketC::open(DlTypError& error, DlTypAddressC const* address)
{
    dlMonTrace(DlMonTracerApi, "DlSktAsyncSocketC::open %p", static_cast<void*>(this));
    bool result = false;
    if (!carryOut(DlSktOpenRule, error, result))
        return result;
    if (myDownstreamInterfaceP != nullptr) {
        error = DlTypErrorNotAllowed;
        return false;
    }
    myDownstreamInterfaceP = DlSktDownstreamEventInterfaceC::open(handle(), myFamily, myType, mySocketOptions,
                                                                  mySocketRole, error, myLocalPort, address);
    bool const opened = myDownstreamInterfaceP != nullptr && error == DlTypErrorNone;
    addSocket();
    return opened;
}

bool DlSktAsyncSocketC::send(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to)
{
    dlMonTrace(DlMonTracerApi, "DlSktAsyncSocketC::send %p", static_cast<void*>(this));
    if (nothingToSend(data, error))
        return true;
    bool sent = false;
    if (myFamily == DlTypFamilyVindral && myType == DlTypSocketTypeDgram) {
        sent = DlSktDownstreamEventInterfaceC::sendDatagram(to, data, error);
    } else if (myDownstreamInterfaceP != nullptr) {
        sent = myDownstreamInterfaceP->sendData(data, error, to);
    } else {
        error = DlTypErrorNotAllowed;
    }
    // The buffer is the send's, sent or not.
    arLibDataFreeBuf(data);
    if (!sent && error == DlTypErrorFlowControlled)
        myDsBlocked = true;
    return sent;
}

bool DlSktAsyncSocketC::bufferedSend(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to)
{
    error = DlTypErrorNone;
    if (data == nullptr)
        return true;
    bool result = true;
    unsigned short const length = data->dataLen;
    if (pending_ != nullptr &&
        (length >= bufferedSendSize || pending_->dataLen + length >= pending_->maxLen || to != pendingTo_)) {
        if (!flush(error) && error == DlTypErrorFlowControlled)
            result = false;
    }
    if (length < bufferedSendSize) {
        if (pending_ == nullptr)
            pending_ = arLibDataAllocBuf(bufferedSendSize);
        if (pending_ != nullptr)
            pending_->append(data->getData(), length);
        arLibDataFreeBuf(data);
    } else {
        pending_ = data;
    }
    data = nullptr;
    pendingTo_ = to;
    if (result && pending_ != nullptr && pending_->dataLen >= bufferedSendSize)
        result = flush(error);
    return result;
}

bool DlSktAsyncSocketC::flush(DlTypError& error)
{
    if (pending_ == nullptr)
        return true;
    ArTypDataStruct* data = pending_;
    DlTypAddressC const* to = pendingTo_;
    pending_ = nullptr;
    pendingTo_ = nullptr;
    return send(data, error, to);
}

bool DlSktAsyncSocketC::blockingSend(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to)
{
    if (nothingToSend(data, error))
        return true;
    bool sent = false;
    if (myFamily == DlTypFamilyVindral && myType == DlTypSocketTypeDgram)
        sent = DlSktDownstreamEventInterfaceC::sendDatagram(to, data, error);
    else if (myDownstreamInterfaceP != nullptr)
        sent = myDownstreamInterfaceP->blockingSendData(data, error, to);
    else
        error = DlTypErrorNotAllowed;
    arLibDataFreeBuf(data);
    return sent;
}

bool DlSktAsyncSocketC::close(DlTypError& error)
{
    dlMonTrace(DlMonTracerApi, "DlSktAsyncSocketC::close %p", static_cast<void*>(this));
    bool result = false;
    if (!carryOut(DlSktCloseRule, error, result))
        return result;
    DlTypError ignored = DlTypErrorNone;
    flush(ignored);
    removeSocket();
    // The close answers come to the closing thread.
    changeOwnership(OsLibDeviceSynchFacadeC::getCurrentPid());
    bool closed = false;
    if (myDownstreamInterfaceP != nullptr) {
        closed = myDownstreamInterfaceP->close();
        dropTransport();
        error = closed ? DlTypErrorNone : DlTypErrorFailed;
    } else {
        error = DlTypErrorNotAllowed;
    }
    delete myRemoteAddress;
    myRemoteAddress = nullptr;
    return closed;
}

bool DlSktAsyncSocketC::waitUntilCanSend(unsigned int maxMilliseconds, DlTypError& error)
{
    error = DlTypErrorNone;
    unsigned int allowance = maxMilliseconds;
    while (myDsBlocked && allowance >= waitStepMs) {
        SigRec* allowed = OsLibDeviceSynchFacadeC::receiveSigTmo(waitStepMs, DlSktSigSendAllowed);
        if (allowed != nullptr) {
            myDsBlocked = false;
            handleSktSig(allowed);
            OsLibDeviceSynchFacadeC::freeBuf(&allowed);
            continue;
        }
        allowance -= waitStepMs;
        SigRec* ping = OsLibDeviceSynchFacadeC::receiveSigIf(SmSigWdogCheck);
        if (ping != nullptr && !SmUtiWatchdogAsynchFacadeC::sendWdogConfirm(&ping))
            OsLibDeviceSynchFacadeC::freeBuf(&ping);
        SigRec* down = OsLibDeviceSynchFacadeC::receiveSigIf(DlSktSigDisconnect);
        if (down != nullptr) {
            handleSktSig(down);
            OsLibDeviceSynchFacadeC::freeBuf(&down);
            error = DlTypErrorClosed;
            break;
        }
    }
    if (myDsBlocked)
        error = DlTypErrorFlowControlled;
    return !myDsBlocked;
}

bool DlSktAsyncSocketC::changeOwnership(unsigned int processId)
{
    if (!validateInstance(this))
        return false;
    dlSktRegistrySetOwner(this, processId);
    myApplicationProcId = processId;
    return myDownstreamInterfaceP != nullptr && myDownstreamInterfaceP->changeOwnership(processId);
}

void DlSktAsyncSocketC::injectUpstreamData(ArTypDataStruct*& data, DlTypAddressC const* from)
{
    if (data == nullptr || !validateInstance(this))
        return;
    auto* header = reinterpret_cast<DlSktDataHeaderS*>(data);
    header->head.sigNo = DlSktSigData;
    header->head.handle = handle();
    header->address.set(from);
    header->localIpAddress = 0;
    header->localPort = 0;
    header->injected = true;
    sendToOwner(data);
    data = nullptr;
}

void DlSktAsyncSocketC::delegateDeleteInstance()
{
    closeQuietly();
    auto* signal = static_cast<DlSktHandleSigS*>(OsLibDeviceSynchFacadeC::allocSig(sizeof(DlSktHandleSigS), DlSktSigDeleteInstance));
    if (signal == nullptr)
        return;
    signal->handle = handle();
    sendToOwner(signal);
}

void DlSktAsyncSocketC::triggerDeferredData(ArTypDataStruct*& data, DlTypAddressC const* from)
{
    if (data == nullptr)
        return;
    auto* header = reinterpret_cast<DlSktDataHeaderS*>(data);
    header->head.sigNo = DlSktSigDeferredData;
    header->head.handle = handle();
    header->address.set(from);
    header->injected = false;
    void* signal = data;
    data = nullptr;
    OsLibDeviceSynchFacadeC::send(&signal, OsLibDeviceSynchFacadeC::getCurrentPid());
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
}

void DlSktAsyncSocketC::triggerDeferredClose(DlTypError error)
{
    auto* signal = static_cast<DlSktValueSigS*>(OsLibDeviceSynchFacadeC::allocSig(sizeof(DlSktValueSigS), DlSktSigDeferredClose));
    if (signal == nullptr)
        return;
    signal->head.handle = handle();
    signal->value = error;
    OsLibDeviceSynchFacadeC::send(&signal, OsLibDeviceSynchFacadeC::getCurrentPid());
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
}

HeapStr DlSktAsyncSocketC::socketOptToString(unsigned int const& options)
{
    if (options == DlTypSocketProtocolNone)
        return HeapStr(" DlTypSocketProtocolNone");
    static struct {
        unsigned int bit;
        char const* name;
    } const names[] = {
        {DlTypSocketProtocolPriority, " DlTypSocketProtocolPriority"},
        {DlTypSocketProtocolDeliveryConfirmation, " DlTypSocketProtocolDeliveryConfirmation"},
        {DlTypSocketProtocolBroadcast, " DlTypSockerProtocolBroadcast"},
        {DlTypSocketLocalBind, " DlTypSocketLocalBind"},
        {DlTypSocketNoMtuDiscovery, " DlTypSocketNoMtuDiscovery"},
        {DlTypSocketNoMtuDefault, " DlTypSocketNoMtuDefault"},
    };
    HeapStr text;
    for (auto const& name : names)
        if ((options & name.bit) != 0)
            text += name.name;
    return text;
}
