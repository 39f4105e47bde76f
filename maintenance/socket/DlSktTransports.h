#pragma once
// The two transports: over a BSD socket proxy of "isSktEventHandlerProc"
// and over a device socket proxy of "dlPrcProc".

#include "DlSktDownstreamEventInterfaceC.h"

class DlSktBsdSocketC;
class DlDevSocketProxyC;

class DlSktTcpipTransportInterfaceC : public DlSktDownstreamEventInterfaceC {
public:
    DlSktTcpipTransportInterfaceC(DlSktHandle socket, DlTypSocketType type, DlTypSocketRole role, DlTypError& error,
                                  unsigned int options, DlTypApplicationPortC const& port,
                                  DlTypAddressC const* bindAddress);
    ~DlSktTcpipTransportInterfaceC() override;

    bool close() override;
    bool sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
    bool blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
    void ackUsData() override;
    bool connect(DlTypAddressC const* address, DlTypError& error) override;
    bool listen(DlTypError& error, DlTypAddressC const* address) override;
    bool changeOwnership(unsigned int processId) override;
    void setSocketOptions(unsigned int options) const override;
    void closeConnectionAfterTimeout(unsigned int const& ms) const override;
    void joinIpMulticastGroup(ArIpAddressC const& group) const override;
    void leaveIpMulticastGroup(ArIpAddressC const& group) const override;

private:
    DlSktBsdSocketC* socket_;
};

class DlSktDeviceTransportInterfaceC : public DlSktDownstreamEventInterfaceC {
public:
    explicit DlSktDeviceTransportInterfaceC(DlDevSocketProxyC* proxy) : proxy_(proxy) {}
    ~DlSktDeviceTransportInterfaceC() override;

    bool close() override;
    bool sendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
    bool blockingSendData(ArTypDataStruct*& data, DlTypError& error, DlTypAddressC const* to) const override;
    void ackUsData() override;
    bool changeOwnership(unsigned int processId) override;
    void closeConnectionAfterTimeout(unsigned int const& ms) const override;

    static bool sendDataGram(DlTypAddressC const* to, ArTypDataStruct*& data, DlTypError& error);
    static void ackUsDataGram(DlTypDeviceAddressC const& address);

private:
    DlDevSocketProxyC* proxy_;
};
