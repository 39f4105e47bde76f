#pragma once
// An IPv4 address (host order, first octet most significant) and a port.

#include "DlTypAddressC.h"
#include "DlTypApplicationPortC.h"

class DlTypTcpipAddressC : public DlTypAddressC {
public:
    DlTypTcpipAddressC() : ipAddress_(0), port_(DlTypApplicationPortNone) {}
    DlTypTcpipAddressC(unsigned int ipAddress, DlTypApplicationPortC const& port) : ipAddress_(ipAddress), port_(port) {}
    DlTypTcpipAddressC(DlTypTcpipAddressC const& other) = default;

    DlTypFamily getFamily() const override { return DlTypFamilyInternet; }
    HeapStr toString(bool pad) const override;
    DlTypAddressC* clone() const override { return new DlTypTcpipAddressC(*this); }

    virtual DlTypTcpipAddressC& operator=(DlTypTcpipAddressC const& other);
    virtual void setIpAddress(unsigned int ipAddress) { ipAddress_ = ipAddress; }
    virtual void setPortNumber(DlTypApplicationPortC port) { port_ = port; }

    unsigned int getIpAddress() const { return ipAddress_; }
    DlTypApplicationPortC const& getPortNumber() const { return port_; }

    HeapStr toStringNoPort(bool pad) const;
    // a.b.c.d:port; true only when a port was read. With three dots the
    // address is taken even without a port; with fewer nothing changes.
    bool fromString(String const& text);

private:
    unsigned int ipAddress_;
    DlTypApplicationPortC port_;
};
