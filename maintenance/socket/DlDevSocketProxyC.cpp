#include "DlDevSocketProxyC.h"

#include "DlMonTracer.h"
#include "DlSktRouting.h"
#include "DlSktSignals.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

namespace {

// Sends to "dlPrcProc" through its table entry; freed when that fails.
void sendToDevices(void* signal)
{
    auto* sig = static_cast<SigRec*>(signal);
    if (sig != nullptr)
        OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_dlPrcProc, true);
}

void datalinksError(unsigned short code, unsigned long long p1, unsigned long long p2, unsigned long long p3)
{
    dlSktReport('W', code, p1, p2, p3);
}

void datalinksError(unsigned short code, DlTypDeviceAddressC const& address)
{
    datalinksError(code, static_cast<unsigned short>(address.getPortRef()), address.getChannel(),
                   OsLibDeviceSynchFacadeC::getCurrentPid());
}

void setAddress(DlDevAddressFieldsS& fields, DlTypDeviceAddressC const& address)
{
    fields.portRef = static_cast<unsigned short>(address.getPortRef());
    fields.channel = address.getChannel();
}

DlDevDeviceSigS* deviceSignal(unsigned int size, unsigned int sigNo)
{
    return static_cast<DlDevDeviceSigS*>(OsLibDeviceSynchFacadeC::allocSig(size, sigNo));
}

}  // namespace

DlDevSocketProxyC* DlDevSocketProxyC::openDevice(DlTypError& error, DlTypDeviceAddressC const& address,
                                                 bool deliveryConfirmation, DlSktHandle socket)
{
    dlMonTrace(DlMonTracerTransport, "DlDevSocketProxyC::openDevice port %u channel %u",
               static_cast<unsigned>(static_cast<unsigned short>(address.getPortRef())), address.getChannel());
    auto* signal = static_cast<DlDevOpenS*>(OsLibDeviceSynchFacadeC::allocSig(sizeof(DlDevOpenS), DlDevSigOpen));
    error = DlTypErrorNotAllowed;
    if (signal == nullptr)
        return nullptr;
    setAddress(signal->address, address);
    signal->deliveryConfirmation = deliveryConfirmation;
    signal->socket = socket;
    sendToDevices(signal);
    SigRec* answer = dlSktAwaitAnswerUnlimited(DlDevSigOpenAns, DL_SKT_END(DlDevOpenAnsS, device));
    if (answer == nullptr) {
        datalinksError(28301, address);
        return nullptr;
    }
    auto const* result = reinterpret_cast<DlDevOpenAnsS*>(answer);
    error = result->error;
    DlSktHandle const device = result->device;
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return error == DlTypErrorNone ? new DlDevSocketProxyC(device) : nullptr;
}

void DlDevSocketProxyC::closeDevice() const
{
    if (device_ == 0) {
        datalinksError(28303, OsLibDeviceSynchFacadeC::getCurrentPid(), 0, 0);
        return;
    }
    auto* signal = static_cast<DlSktHandleSigS*>(OsLibDeviceSynchFacadeC::allocSig(sizeof(DlSktHandleSigS), DlDevSigClose));
    if (signal == nullptr)
        return;
    signal->handle = device_;
    sendToDevices(signal);
    SigRec* answer = dlSktAwaitAnswerUnlimited(DlDevSigCloseAns, 0);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
}

DlTypError DlDevSocketProxyC::sendData(ArTypDataStruct*& data) const
{
    if (device_ == 0) {
        datalinksError(28306, OsLibDeviceSynchFacadeC::getCurrentPid(), 0, 0);
        return DlTypErrorNotAllowed;
    }
    if (data == nullptr || data->dataLen == 0) {
        datalinksError(28305, OsLibDeviceSynchFacadeC::getCurrentPid(), 0, 0);
        return DlTypErrorNotAllowed;
    }
    auto* signal = reinterpret_cast<DlDevDeviceSigS*>(data);
    data = nullptr;
    signal->sigNo = DlDevSigSendData;
    signal->device = device_;
    sendToDevices(signal);
    SigRec* answer = dlSktAwaitAnswerUnlimited(DlDevSigSendAns, DL_SKT_END(DlDevSendAnsS, error));
    if (answer == nullptr) {
        datalinksError(28304, OsLibDeviceSynchFacadeC::getCurrentPid(), 0, 0);
        return DlTypErrorNotAllowed;
    }
    DlTypError const error = reinterpret_cast<DlDevSendAnsS*>(answer)->error;
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return error;
}

DlTypError DlDevSocketProxyC::sendDataGram(DlTypDeviceAddressC const& address, ArTypDataStruct*& data)
{
    auto* signal = reinterpret_cast<DlDevDatagramS*>(data);
    data = nullptr;
    signal->sigNo = DlDevSigSendDatagram;
    setAddress(signal->address, address);
    signal->sender = OsLibDeviceSynchFacadeC::getCurrentPid();
    sendToDevices(signal);
    SigRec* answer = dlSktAwaitAnswerUnlimited(DlDevSigSendAns, DL_SKT_END(DlDevSendAnsS, error));
    if (answer == nullptr) {
        datalinksError(28308, address);
        return DlTypErrorNotAllowed;
    }
    DlTypError const error = reinterpret_cast<DlDevSendAnsS*>(answer)->error;
    data = reinterpret_cast<ArTypDataStruct*>(answer);
    return error;
}

void DlDevSocketProxyC::dataGramAck(DlTypDeviceAddressC const& address)
{
    auto* signal = static_cast<DlDevDatagramS*>(OsLibDeviceSynchFacadeC::allocSig(24, DlDevSigAckDatagram));
    if (signal == nullptr)
        return;
    setAddress(signal->address, address);
    sendToDevices(signal);
}

void DlDevSocketProxyC::dataAck() const
{
    if (device_ == 0) {
        datalinksError(28307, OsLibDeviceSynchFacadeC::getCurrentPid(), 0, 0);
        return;
    }
    DlDevDeviceSigS* signal = deviceSignal(sizeof(DlDevDeviceSigS), DlDevSigAckData);
    if (signal == nullptr)
        return;
    signal->device = device_;
    sendToDevices(signal);
}

void DlDevSocketProxyC::changeOwnership(unsigned int processId) const
{
    if (device_ == 0) {
        datalinksError(28309, OsLibDeviceSynchFacadeC::getCurrentPid(), 0, 0);
        return;
    }
    auto* signal = static_cast<DlDevChangeOwnerS*>(
        OsLibDeviceSynchFacadeC::allocSig(sizeof(DlDevChangeOwnerS), DlDevSigChangeOwner));
    if (signal == nullptr)
        return;
    signal->owner = processId;
    signal->device = device_;
    sendToDevices(signal);
    SigRec* answer = dlSktAwaitAnswerUnlimited(DlDevSigChangeOwnerAns, 0);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
}

void DlDevSocketProxyC::closeConnectionAfterTimeout(unsigned int const& ms) const
{
    if (device_ == 0)
        return;
    auto* signal = static_cast<DlSktValueSigS*>(OsLibDeviceSynchFacadeC::allocSig(sizeof(DlSktValueSigS), DlDevSigCloseAfterTime));
    if (signal == nullptr)
        return;
    signal->head.handle = device_;
    signal->value = ms;
    sendToDevices(signal);
}
