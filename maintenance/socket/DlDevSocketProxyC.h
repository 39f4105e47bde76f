#pragma once
// Proxy of a device socket of "dlPrcProc" (family 0x4A through its process
// table entry); every answer is awaited without limit. The device handle
// that "dlPrcProc" gave is opaque here and only sent back.

#include "DlSktHandle.h"
#include "DlTypDeviceAddressC.h"

struct ArTypDataStruct;

class DlDevSocketProxyC {
public:
    // With error 0 a new proxy; else null.
    static DlDevSocketProxyC* openDevice(DlTypError& error, DlTypDeviceAddressC const& address,
                                         bool deliveryConfirmation, DlSktHandle socket);
    // Takes the buffer, renumbers it 0x4A05; the answer comes back through
    // data for the caller to free. 5 when no answer comes.
    static DlTypError sendDataGram(DlTypDeviceAddressC const& address, ArTypDataStruct*& data);
    static void dataGramAck(DlTypDeviceAddressC const& address);

    void closeDevice() const;
    // 5 without device or for empty data (then the buffer stays).
    DlTypError sendData(ArTypDataStruct*& data) const;
    void dataAck() const;
    void changeOwnership(unsigned int processId) const;
    void closeConnectionAfterTimeout(unsigned int const& ms) const;
    DlSktHandle getMyDevicePtr() const { return device_; }

private:
    explicit DlDevSocketProxyC(DlSktHandle device) : device_(device) {}

    DlSktHandle device_;
};
