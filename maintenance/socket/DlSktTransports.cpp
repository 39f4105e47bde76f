#include "DlSktTransports.h"

#include "DlDevSocketProxyC.h"
#include "DlMonTracer.h"
#include "DlSktBsdSocketC.h"
#include "DlSktRouting.h"

#include "ArTypData.h"
#include "OsLibDeviceSynchFacadeC.h"

DlSktTcpipTransportInterfaceC::DlSktTcpipTransportInterfaceC(DlSktHandle socket, DlTypSocketType type,
                                                             DlTypSocketRole role, DlTypError& error,
                                                             unsigned int options, DlTypApplicationPortC const& port,
                                                             DlTypAddressC const* bindAddress)
    : socket_(nullptr)
{
    error = DlTypErrorNone;
    switch (type) {
    case DlTypSocketTypeDgram:
        socket_ = new DlSktUdpSocketC(socket, role, error, options, port, bindAddress);
        break;
    case DlTypSocketTypeStream:
        socket_ = new DlSktTcpSocketC(socket, role, error, options, port, bindAddress);
        break;
    case DlTypSocketTypeRaw:
        socket_ = new DlSktRawSocketC(socket, role, error, options, port, bindAddress);
        break;
    default:
        error = DlTypErrorNotAllowed;
        dlSktReport('W', 28334, type, 0, 0);
        break;
    }
}

DlSktTcpipTransportInterfaceC::~DlSktTcpipTransportInterfaceC() { delete socket_; }

bool DlSktTcpipTransportInterfaceC::close()
{
    dlMonTrace(DlMonTracerTransport, "DlSktTcpipTransportInterfaceC::close %p", static_cast<void*>(this));
    return socket_ != nullptr && socket_->closeSocket();
}

bool DlSktTcpipTransportInterfaceC::sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const
{
    dlMonTrace(DlMonTracerTransport, "DlSktTcpipTransportInterfaceC::sendData %p", static_cast<void const*>(this));
    if (socket_ == nullptr) {
        arLibDataFreeBuf(data);
        error = DlTypErrorNotAllowed;
        return false;
    }
    return socket_->sendData(data, error, to);
}

bool DlSktTcpipTransportInterfaceC::blockingSendData(ArTypDataStruct*& data, DlTypError& error,
                                                     DlTypAddressC const* to) const
{
    if (socket_ == nullptr) {
        arLibDataFreeBuf(data);
        error = DlTypErrorNotAllowed;
        return false;
    }
    return socket_->blockingSendData(data, error, to);
}

void DlSktTcpipTransportInterfaceC::ackUsData()
{
    if (socket_ != nullptr)
        socket_->ackUsData();
}

bool DlSktTcpipTransportInterfaceC::connect(DlTypAddressC const* address, DlTypError& error)
{
    error = DlTypErrorNone;
    return socket_ != nullptr && socket_->connectTo(address, error);
}

bool DlSktTcpipTransportInterfaceC::listen(DlTypError& error, DlTypAddressC const* address)
{
    error = DlTypErrorNone;
    return socket_ != nullptr && socket_->listen(error, address);
}

bool DlSktTcpipTransportInterfaceC::changeOwnership(unsigned int processId)
{
    if (socket_ == nullptr)
        return false;
    socket_->changeOwnership(processId);
    return true;
}

void DlSktTcpipTransportInterfaceC::setSocketOptions(unsigned int options) const
{
    if (socket_ != nullptr)
        socket_->setSocketOptions(options);
}

void DlSktTcpipTransportInterfaceC::closeConnectionAfterTimeout(unsigned int const& ms) const
{
    auto const* tcp = dynamic_cast<DlSktTcpSocketC const*>(socket_);
    if (tcp == nullptr) {
        dlSktReport('W', 28413, ms, 0, 0);
        return;
    }
    tcp->closeConnectionAfterTimeout(ms);
}

void DlSktTcpipTransportInterfaceC::joinIpMulticastGroup(ArIpAddressC const& group) const
{
    if (auto const* udp = dynamic_cast<DlSktUdpSocketC const*>(socket_))
        udp->joinIpMulticastGroup(static_cast<unsigned int>(group));
}

void DlSktTcpipTransportInterfaceC::leaveIpMulticastGroup(ArIpAddressC const& group) const
{
    if (auto const* udp = dynamic_cast<DlSktUdpSocketC const*>(socket_))
        udp->leaveIpMulticastGroup(static_cast<unsigned int>(group));
}

DlSktDeviceTransportInterfaceC::~DlSktDeviceTransportInterfaceC()
{
    if (proxy_ != nullptr)
        proxy_->closeDevice();
    delete proxy_;
}

bool DlSktDeviceTransportInterfaceC::close()
{
    if (proxy_ == nullptr)
        return false;
    proxy_->closeDevice();
    delete proxy_;
    proxy_ = nullptr;
    return true;
}

bool DlSktDeviceTransportInterfaceC::sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const*) const
{
    error = DlTypErrorNone;
    if (proxy_ == nullptr)
        return false;
    error = proxy_->sendData(data);
    return error == DlTypErrorNone;
}

bool DlSktDeviceTransportInterfaceC::blockingSendData(ArTypDataStruct*& data, DlTypError& error,
                                                      DlTypAddressC const*) const
{
    arLibDataFreeBuf(data);
    error = DlTypErrorNotAllowed;
    return false;
}

void DlSktDeviceTransportInterfaceC::ackUsData()
{
    if (proxy_ != nullptr)
        proxy_->dataAck();
}

bool DlSktDeviceTransportInterfaceC::changeOwnership(unsigned int processId)
{
    if (proxy_ == nullptr)
        return false;
    proxy_->changeOwnership(processId);
    return true;
}

void DlSktDeviceTransportInterfaceC::closeConnectionAfterTimeout(unsigned int const& ms) const
{
    if (proxy_ != nullptr)
        proxy_->closeConnectionAfterTimeout(ms);
}

bool DlSktDeviceTransportInterfaceC::sendDataGram(DlTypAddressC const* to, ArTypDataStruct*& data, DlTypError& error)
{
    auto const* device = dynamic_cast<DlTypDeviceAddressC const*>(to);
    if (device == nullptr) {
        error = DlTypErrorNoDestination;
        dlSktReport('W', 28414, OsLibDeviceSynchFacadeC::getCurrentPid(), 0, 0);
        arLibDataFreeBuf(data);
        return false;
    }
    error = DlDevSocketProxyC::sendDataGram(*device, data);
    arLibDataFreeBuf(data);
    return error == DlTypErrorNone;
}

void DlSktDeviceTransportInterfaceC::ackUsDataGram(DlTypDeviceAddressC const& address)
{
    DlDevSocketProxyC::dataGramAck(address);
}
