#include "DlSktDownstreamEventInterfaceC.h"

#include "DlDevSocketProxyC.h"
#include "DlSktRouting.h"
#include "DlSktTransports.h"

bool DlSktDownstreamEventInterfaceC::connect(DlTypAddressC const*, DlTypError& error)
{
    error = DlTypErrorNone;
    return false;
}

bool DlSktDownstreamEventInterfaceC::listen(DlTypError& error, DlTypAddressC const*)
{
    error = DlTypErrorNone;
    return false;
}

void DlSktDownstreamEventInterfaceC::setSocketOptions(unsigned int options) const
{
    dlSktReport('W', 28402, options, 0, 0);
}

void DlSktDownstreamEventInterfaceC::joinIpMulticastGroup(ArIpAddressC const&) const {}

void DlSktDownstreamEventInterfaceC::leaveIpMulticastGroup(ArIpAddressC const&) const {}

DlSktDownstreamEventInterfaceC* DlSktDownstreamEventInterfaceC::open(DlSktHandle socket, DlTypFamily family,
                                                                     DlTypSocketType type, unsigned int options,
                                                                     DlTypSocketRole role, DlTypError& error,
                                                                     DlTypApplicationPortC const& port,
                                                                     DlTypAddressC const* address)
{
    error = DlTypErrorNone;
    switch (family) {
    case DlTypFamilyVindral: {
        auto const* device = dynamic_cast<DlTypDeviceAddressC const*>(address);
        if (device == nullptr)
            return nullptr;
        DlDevSocketProxyC* proxy = DlDevSocketProxyC::openDevice(
            error, *device, (options & DlTypSocketProtocolDeliveryConfirmation) != 0, socket);
        return proxy != nullptr ? new DlSktDeviceTransportInterfaceC(proxy) : nullptr;
    }
    case DlTypFamilyInternet:
        return new DlSktTcpipTransportInterfaceC(socket, type, role, error, options, port, address);
    default:
        dlSktReport('W', 28322, family, 0, 0);
        return nullptr;
    }
}

bool DlSktDownstreamEventInterfaceC::sendDatagram(DlTypAddressC const* to, ArTypDataStruct*& data, DlTypError& error)
{
    error = DlTypErrorNone;
    return DlSktDeviceTransportInterfaceC::sendDataGram(to, data, error);
}

void DlSktDownstreamEventInterfaceC::ackUsDatagram(DlTypDeviceAddressC const& address)
{
    DlSktDeviceTransportInterfaceC::ackUsDataGram(address);
}
