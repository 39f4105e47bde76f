#include "DlSktBsdSocketC.h"

#include "DlMonTracer.h"
#include "DlSktRouting.h"
#include "DlSktSignals.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"

namespace {

enum : unsigned { kindSubscribe = 0 };

}  // namespace

unsigned int DlSktBsdSocketC::ipAddressOf(DlTypAddressC const* address)
{
    auto const* internet = dynamic_cast<DlTypTcpipAddressC const*>(address);
    return internet != nullptr ? internet->getIpAddress() : 0;
}

DlSktBsdSocketC::DlSktBsdSocketC(unsigned int options, DlTypSocketType type, DlTypSocketRole role)
    : options_(options), type_(type), role_(role)
{
}

bool DlSktBsdSocketC::connectTo(DlTypAddressC const* address, DlTypError& error) const
{
    auto const* internet = dynamic_cast<DlTypTcpipAddressC const*>(address);
    dlSktReport('E', 28353, internet != nullptr ? internet->getIpAddress() : 0,
                internet != nullptr ? static_cast<unsigned short>(internet->getPortNumber()) : 0, 0);
    error = DlTypErrorNotSupported;
    return false;
}

bool DlSktBsdSocketC::listen(DlTypError& error, DlTypAddressC const*) const
{
    dlSktReport('E', 28405, handle(), type_, 0);
    error = DlTypErrorNotSupported;
    return false;
}

void* DlSktBsdSocketC::allocRequest(unsigned int size, unsigned int sigNo) const
{
    auto* signal = static_cast<DlSktHandleSigS*>(OsLibDeviceSynchFacadeC::allocSig(size, sigNo));
    if (signal != nullptr)
        signal->handle = handle();
    return signal;
}

SigRec* DlSktBsdSocketC::request(void* signal, unsigned int answerNo, unsigned int needed, unsigned int kind) const
{
    // Sent or not, the answer is awaited: a late one must not stay queued.
    if (signal != nullptr && !sendSignalToSocketEventhandlerProc(&signal))
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
    SigRec* answer = dlSktAwaitAnswer(answerNo, needed);
    if (answer == nullptr)
        dlSktReport('W', 28380, handle(), kind, 0);
    return answer;
}

void DlSktBsdSocketC::post(void* signal) const
{
    if (signal != nullptr && !sendSignalToSocketEventhandlerProc(&signal))
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
}

DlTypError DlSktBsdSocketC::subscribe(DlSktHandle socket, DlTypApplicationPortC const& port,
                                      DlTypAddressC const* bindAddress)
{
    dlMonTrace(DlMonTracerTransport, "DlSktBsdSocketC::subscribe %p port %u", static_cast<void*>(this),
               static_cast<unsigned>(static_cast<unsigned short>(port)));
    auto* signal = static_cast<DlBsdSubscribeS*>(allocRequest(sizeof(DlBsdSubscribeS), DlBsdSigSubscribe));
    describeSocket(signal, socket, bindAddress);
    if (signal != nullptr)
        signal->port = port.getValue();
    SigRec* answer = request(signal, DlBsdSigSubscribeAns, DL_SKT_END(DlBsdSubscribeAnsS, error), kindSubscribe);
    if (answer == nullptr)
        return DlTypErrorNone;
    DlTypError const error = reinterpret_cast<DlBsdSubscribeAnsS*>(answer)->error;
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return error;
}

bool DlSktBsdSocketC::unsubscribeSocket() const
{
    dlMonTrace(DlMonTracerTransport, "DlSktBsdSocketC::unsubscribeSocket %p", static_cast<void const*>(this));
    SigRec* answer = request(allocRequest(sizeof(DlSktHandleSigS), DlBsdSigUnsubscribe), DlBsdSigUnsubscribeAns,
                             DL_SKT_END(DlBsdUnsubscribeAnsS, success), kindSubscribe);
    if (answer == nullptr)
        return false;
    auto const* result = reinterpret_cast<DlBsdUnsubscribeAnsS*>(answer);
    bool success = result->success;
    if (result->head.handle != handle()) {
        dlSktReport('W', 28321, handle(), 0, 0);
        success = false;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return success;
}

void DlSktBsdSocketC::changeOwnership(unsigned int processId) const
{
    auto* signal = static_cast<DlSktValueSigS*>(allocRequest(sizeof(DlSktValueSigS), DlBsdSigChangeOwner));
    if (signal != nullptr)
        signal->value = processId;
    post(signal);
}

void DlSktBsdSocketC::ackUsData() const { post(allocRequest(sizeof(DlSktHandleSigS), DlBsdSigAckData)); }

void DlSktBsdSocketC::setSocketOptions(unsigned int options)
{
    options_ = options;
    auto* signal = static_cast<DlSktValueSigS*>(allocRequest(sizeof(DlSktValueSigS), DlBsdSigSetOptions));
    if (signal != nullptr)
        signal->value = options;
    if (signal != nullptr && !sendSignalToSocketEventhandlerProc(reinterpret_cast<void**>(&signal)))
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
    SigRec* answer = dlSktAwaitAnswer(DlBsdSigSetOptionsAns, 0);
    if (answer == nullptr)
        dlSktReport('W', 28401, handle(), options, 0);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
}

bool DlSktBsdSocketC::sendDataSignal(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to,
                                     unsigned kind) const
{
    ArTypDataStruct* signal = data;
    data = nullptr;
    auto* header = reinterpret_cast<DlSktDataHeaderS*>(signal);
    header->head.sigNo = DlBsdSigSendData;
    header->head.handle = handle();
    header->address.set(to);
    return outcomeOf<DlBsdResultS>(request(signal, DlBsdSigSendDataAns, DL_SKT_END(DlBsdResultS, error), kind), error);
}

void DlSktBsdSocketC::release(SigRec* answer) { OsLibDeviceSynchFacadeC::freeBuf(&answer); }
