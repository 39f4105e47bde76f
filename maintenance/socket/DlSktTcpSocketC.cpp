#include "DlSktBsdSocketC.h"

#include "DlMonTracer.h"
#include "DlSktRouting.h"
#include "DlSktSignals.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmUtiWatchdogAsynchFacadeC.h"

#include <vector>

namespace {

enum : unsigned { kindConnect = 1, kindListen = 2, kindTcpSend = 3 };

const unsigned sendAllowedWaitMs = 10000;

DlSktHandle tcpHandleIn(SigRec* signal) { return reinterpret_cast<DlSktHandleSigS*>(signal)->handle; }

}  // namespace

DlSktTcpSocketC::DlSktTcpSocketC(DlSktHandle socket, DlTypSocketRole role, DlTypError& error, unsigned int options,
                                 DlTypApplicationPortC const& port, DlTypAddressC const* bindAddress)
    : DlSktBsdSocketC(options, DlTypSocketTypeStream, role), socket_(socket)
{
    error = subscribe(socket, port, bindAddress);
}

bool DlSktTcpSocketC::connectTo(DlTypAddressC const* address, DlTypError& error) const
{
    error = DlTypErrorNoDestination;
    auto const* internet = dynamic_cast<DlTypTcpipAddressC const*>(address);
    if (internet == nullptr || internet->getIpAddress() == 0)
        return false;
    auto* signal = static_cast<DlBsdConnectS*>(allocRequest(sizeof(DlBsdConnectS), DlBsdSigConnect));
    if (signal != nullptr) {
        signal->port = internet->getPortNumber().getValue();
        signal->ipAddress = internet->getIpAddress();
    }
    return outcomeOf<DlBsdResultS>(request(signal, DlBsdSigConnectAns, DL_SKT_END(DlBsdResultS, error), kindConnect),
                                   error);
}

bool DlSktTcpSocketC::listen(DlTypError& error, DlTypAddressC const* bindAddress) const
{
    auto* signal = static_cast<DlBsdListenS*>(allocRequest(sizeof(DlBsdListenS), DlBsdSigListen));
    describeSocket(signal, socket_, bindAddress);
    return outcomeOf<DlBsdSubscribeAnsS>(
        request(signal, DlBsdSigSubscribeAns, DL_SKT_END(DlBsdSubscribeAnsS, success), kindListen), error);
}

bool DlSktTcpSocketC::sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const
{
    return sendDataSignal(data, error, to, kindTcpSend);
}

bool DlSktTcpSocketC::blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const
{
    bool const sent = sendData(data, error, to);
    if (sent || error != DlTypErrorFlowControlled)
        return sent;
    return waitForSendAllowed(error);
}

bool DlSktTcpSocketC::waitForSendAllowed(DlTypError& error) const
{
    static unsigned const sendAllowed[] = {1, DlSktSigSendAllowed};
    static unsigned const disconnect[] = {1, DlSktSigDisconnect};
    std::vector<SigRec*> kept;
    bool success = false;
    for (;;) {
        SigRec* allowed = OsLibDeviceSynchFacadeC::receiveTmo(sendAllowedWaitMs, sendAllowed);
        if (allowed != nullptr) {
            if (OsLibDeviceSynchFacadeC::bufSize(&allowed) >= sizeof(DlSktHandleSigS) && tcpHandleIn(allowed) == socket_) {
                OsLibDeviceSynchFacadeC::freeBuf(&allowed);
                error = DlTypErrorNone;
                success = true;
                break;
            }
            kept.push_back(allowed);
            continue;
        }
        SigRec* ping = OsLibDeviceSynchFacadeC::receiveSigIf(SmSigWdogCheck);
        if (ping != nullptr && !SmUtiWatchdogAsynchFacadeC::sendWdogConfirm(&ping))
            OsLibDeviceSynchFacadeC::freeBuf(&ping);
        SigRec* down = OsLibDeviceSynchFacadeC::receiveIf(disconnect);
        if (down != nullptr) {
            bool const mine =
                OsLibDeviceSynchFacadeC::bufSize(&down) >= sizeof(DlSktHandleSigS) && tcpHandleIn(down) == socket_;
            kept.push_back(down);
            if (mine) {
                error = DlTypErrorClosed;
                break;
            }
        }
    }
    unsigned const self = OsLibDeviceSynchFacadeC::getCurrentPid();
    for (SigRec* signal : kept) {
        OsLibDeviceSynchFacadeC::send(&signal, self);
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
    }
    return success;
}

void DlSktTcpSocketC::closeConnectionAfterTimeout(unsigned int const& ms) const
{
    auto* signal = static_cast<DlSktValueSigS*>(allocRequest(sizeof(DlSktValueSigS), DlBsdSigCloseAfterTime));
    if (signal != nullptr)
        signal->value = ms > 1000 ? ms : 1000;
    post(signal);
}
