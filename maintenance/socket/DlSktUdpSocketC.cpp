#include "DlSktBsdSocketC.h"

#include "DlSktRouting.h"
#include "DlSktSignals.h"
#include "DlTypTcpipAddressC.h"

#include "ArTypData.h"

namespace {

enum : unsigned { kindDatagramSend = 51 };

}  // namespace

DlSktUdpSocketC::DlSktUdpSocketC(DlSktHandle socket, DlTypSocketRole role, DlTypError& error, unsigned int options,
                                 DlTypApplicationPortC const& port, DlTypAddressC const* bindAddress)
    : DlSktBsdSocketC(options, DlTypSocketTypeDgram, role)
{
    error = subscribe(socket, port, bindAddress);
}

bool DlSktUdpSocketC::sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const
{
    error = DlTypErrorFailed;
    auto const* internet = dynamic_cast<DlTypTcpipAddressC const*>(to);
    if (internet != nullptr && internet->getIpAddress() != 0 && static_cast<unsigned short>(internet->getPortNumber()) != 0)
        return sendDataSignal(data, error, to, kindDatagramSend);
    if (to == nullptr)
        dlSktReport('E', 28407, handle(), 0, 0);
    arLibDataFreeBuf(data);
    return false;
}

bool DlSktUdpSocketC::blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const*) const
{
    arLibDataFreeBuf(data);
    error = DlTypErrorNotAllowed;
    return false;
}

void DlSktUdpSocketC::joinIpMulticastGroup(unsigned int group) const
{
    auto* signal = static_cast<DlSktValueSigS*>(allocRequest(sizeof(DlSktValueSigS), DlBsdSigJoinGroup));
    if (signal != nullptr)
        signal->value = group;
    post(signal);
}

void DlSktUdpSocketC::leaveIpMulticastGroup(unsigned int group) const
{
    auto* signal = static_cast<DlSktValueSigS*>(allocRequest(sizeof(DlSktValueSigS), DlBsdSigLeaveGroup));
    if (signal != nullptr)
        signal->value = group;
    post(signal);
}

DlSktRawSocketC::DlSktRawSocketC(DlSktHandle socket, DlTypSocketRole role, DlTypError& error, unsigned int options,
                                 DlTypApplicationPortC const& port, DlTypAddressC const* bindAddress)
    : DlSktBsdSocketC(options, DlTypSocketTypeRaw, role)
{
    error = subscribe(socket, port, bindAddress);
}

bool DlSktRawSocketC::sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const
{
    error = DlTypErrorFailed;
    return sendDataSignal(data, error, to, kindDatagramSend);
}

bool DlSktRawSocketC::blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const*) const
{
    arLibDataFreeBuf(data);
    error = DlTypErrorNotAllowed;
    return false;
}
