#pragma once
// The transport of an asynchronous socket, chosen by its family when it
// opens: Internet sockets drive a BSD socket proxy, device sockets a device
// socket proxy. Every call blocks the calling process until answered.

#include "DlSktHandle.h"
#include "DlTypDeviceAddressC.h"
#include "DlTypApplicationPortC.h"

#include "ArIpAddressC.h"

struct ArTypDataStruct;

class DlSktDownstreamEventInterfaceC {
public:
    virtual ~DlSktDownstreamEventInterfaceC() = default;
    virtual bool close() = 0;
    virtual bool sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const = 0;
    virtual bool blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const = 0;
    virtual void ackUsData() = 0;
    virtual bool connect(DlTypAddressC const* address, DlTypError& error);
    virtual bool listen(DlTypError& error, DlTypAddressC const* address);
    virtual bool changeOwnership(unsigned int processId) = 0;
    virtual void setSocketOptions(unsigned int options) const;
    virtual void closeConnectionAfterTimeout(unsigned int const& ms) const = 0;
    virtual void joinIpMulticastGroup(ArIpAddressC const& group) const;
    virtual void leaveIpMulticastGroup(ArIpAddressC const& group) const;

    // The new transport or null; error 0 first.
    static DlSktDownstreamEventInterfaceC* open(DlSktHandle socket, DlTypFamily family, DlTypSocketType type,
                                                unsigned int options, DlTypSocketRole role, DlTypError& error,
                                                DlTypApplicationPortC const& port, DlTypAddressC const* address);
    static bool sendDatagram(DlTypAddressC const* to, ArTypDataStruct*& data, DlTypError& error);
    static void ackUsDatagram(DlTypDeviceAddressC const& address);
};
