// The endpoint's analog modem, between its write and read slots.

#include "MyAceResourcesC.h"

#include "CrDspInterfaceC.h"

namespace {

const MyAceResourcesC::TextsS modemTexts = {"Failed to start Analog Modem, Could not allocate DSP resources",
                                            "Failed to start Analog Modem, Could not connect DSP resource",
                                            "Failed to stop Analog Modem, could not disconnect DSP resource",
                                            "Failed to stop Analog Modem, could not deallocate DSP resource"};

}  // namespace

bool MyAceResourcesC::connectAnalogModem(bool mode)
{
    note("Connect Analog Modem");
    if (!myWriteTs.isDefined() || !myReadTs.isDefined()) {
        error("Failed to start AnalogModem, write or read timeslot is undefined");
        return false;
    }
    if (myAnalogModem.isValid()) {
        error("Already connected Analog Modem");
        return true;
    }
    return connect(
        myAnalogModem, [](CrDspResourceIdC& id) { return crdsp__interface().allocAnalogModem(id); },
        [&](CrDspResourceIdC const& id) { return crdsp__interface().connectAnalogModem(id, myWriteTs, myReadTs, mode); },
        modemTexts);
}

bool MyAceResourcesC::disconnectAnalogModem()
{
    note("Disconnect Analog Modem");
    if (!myAnalogModem.isValid()) return true;
    if (!crdsp__interface().disconnectAnalogModem(myAnalogModem)) {
        error(modemTexts.disconnect);
        return false;
    }
    if (crdsp__interface().deallocResource(myAnalogModem)) return true;
    error(modemTexts.dealloc);
    return false;
}

bool MyAceResourcesC::analogModemUpdateDisconnectV42()
{
    note("Analog Modem Update Disc");
    if (!myAnalogModem.isValid()) return false;
    if (crdsp__interface().updateDisconnectV42(myAnalogModem)) return true;
    error("DSP resource can't update disconnect of Analog Modem");
    return false;
}
