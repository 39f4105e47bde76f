#pragma once
// The 14-byte address record inside socket signals (at their offset 16): a
// view laid over the signal's bytes, owning nothing. Only the fields of the
// family written are touched; the family word 255 means no address.

#include "DlTypDeviceAddressC.h"
#include "DlTypTcpipAddressC.h"
#include "SignalT.h"

#include <cstddef>

struct DlTypAddressWrapper {
    SignalT<unsigned int> family;
    SignalT<unsigned short> portRef;  // device family
    SignalT<unsigned short> channel;  // device family
    SignalT<unsigned int> ipAddress;  // Internet family
    SignalT<unsigned short> port;     // Internet family

    static constexpr unsigned int recordSize = 14;

    // A null address, or one of no known class, leaves family 255.
    void set(DlTypAddressC const* address);
    // A new address of the record's family for the caller to delete; null
    // for any other family word.
    DlTypAddressC* getAddressP() const;
    // The family's fields, whatever the family word says.
    DlTypDeviceAddressC getDevAddress() const;
    DlTypTcpipAddressC getTcpipAddress() const;
};

static_assert(offsetof(DlTypAddressWrapper, portRef) == 4, "address record layout");
static_assert(offsetof(DlTypAddressWrapper, channel) == 6, "address record layout");
static_assert(offsetof(DlTypAddressWrapper, ipAddress) == 8, "address record layout");
static_assert(offsetof(DlTypAddressWrapper, port) == 12, "address record layout");
