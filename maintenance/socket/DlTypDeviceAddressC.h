#pragma once
// A device socket's end: a port of the exchange and a channel on it.

#include "DlTypAddressC.h"
#include "SmPortReferenceC.h"

class DlTypDeviceAddressC : public DlTypAddressC {
public:
    DlTypDeviceAddressC(SmPortReferenceC const& portRef, unsigned short const& channel)
        : portRef_(portRef), channel_(channel)
    {
    }
    DlTypDeviceAddressC(DlTypDeviceAddressC const& other) = default;
    DlTypDeviceAddressC& operator=(DlTypDeviceAddressC const& other) = default;

    DlTypFamily getFamily() const override { return DlTypFamilyVindral; }
    // Board and relative port as the system manager gives them, "%d.%d-%d"
    // with the channel counted from 1.
    HeapStr toString(bool pad) const override;
    DlTypAddressC* clone() const override { return new DlTypDeviceAddressC(*this); }

    SmPortReferenceC getPortRef() const { return portRef_; }
    unsigned short getChannel() const { return channel_; }

    bool operator<(DlTypDeviceAddressC const& other) const
    {
        if (portRef_ != other.portRef_)
            return portRef_ < other.portRef_;
        return channel_ < other.channel_;
    }

private:
    SmPortReferenceC portRef_;
    unsigned short channel_;
};
