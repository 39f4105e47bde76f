// Analog ports on the QIRT7 module and the music port: simple connects
// between two slots; a pair once allocated for a port stays with it, and so
// does the music port's simple connect.

#include "CrSwiContC.h"

#include "CrSwiContTrace.h"
#include "SwitchRecords.h"

#include "CrDspInterfaceC.h"
#include "OsLibDeviceSynchFacadeC.h"

namespace {

const crDspAttenuationEnum noAttenuation = crDspAttenuationEnum(0);

}  // namespace

void CrSwiContC::executeAnalogPortSwitchCommand(SigRec*& sig)
{
    if (!crswi__holds(sig, sizeof(SwitchCmdAnalogPortRec))) return;
    auto const* rec = reinterpret_cast<SwitchCmdAnalogPortRec const*>(sig);
    const CrConTimeSlotC a(rec->slotA.highway, rec->slotA.slot);
    const CrConTimeSlotC b(rec->slotB.highway, rec->slotB.slot);
    const SmPortReferenceC port(rec->portRef);
    switch (sig->sigNo) {
    case SwitchConnectAnalogPortSig: connectAnalogPort(port, rec->slotId, a, b); break;
    case SwitchDisconnectAnalogPortSig: disconnectAnalogPort(port); break;
    default: {
        // Like the QIRT7 pairs, the music port keeps its simple connect: a
        // new one for each connect would leave the last one on the DSP.
        CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
        if (myMusicPortResource.isValid() || dsp->allocSimpleConnect(myMusicPortResource))
            dsp->connectSimpleConnect(myMusicPortResource, b, a, noAttenuation);
        break;
    }
    }
}

void CrSwiContC::connectAnalogPort(SmPortReferenceC const& port, unsigned char slotId, CrConTimeSlotC const& a,
                                   CrConTimeSlotC const& b)
{
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    myQIRT7ResourcesIt = myQIRT7Resources.emplace(port, QIRT7ResourcesS()).first;
    CrDspResourceIdC& first = myQIRT7ResourcesIt->second.firstResourceId;
    CrDspResourceIdC& second = myQIRT7ResourcesIt->second.secondResourceId;
    const SmSlotIdC slot(slotId);
    if (!first.isValid() && !dsp->allocQIRT7SimpleConnect(slot, first)) {
        crswi__traceError("Failed to allocate simple connect on QIRT7 module");
        return;
    }
    if (!second.isValid() && !dsp->allocQIRT7SimpleConnect(slot, second)) {
        crswi__traceError("Failed to allocate simple connect on QIRT7 module");
        dsp->deallocResource(first);
        return;
    }
    if (!dsp->connectSimpleConnect(second, a, b, noAttenuation)) {
        crswi__traceError("Failed to connect simple connect on QIRT7 module");
        dsp->deallocResource(first);
        dsp->deallocResource(second);
        return;
    }
    if (!dsp->connectSimpleConnect(first, b, a, noAttenuation)) {
        crswi__traceError("Failed to connect simple connect on QIRT7 module");
        dsp->disconnectSimpleConnect(second);
        dsp->deallocResource(first);
        dsp->deallocResource(second);
    }
}

void CrSwiContC::disconnectAnalogPort(SmPortReferenceC const& port)
{
    myQIRT7ResourcesIt = myQIRT7Resources.find(port);
    if (myQIRT7ResourcesIt == myQIRT7Resources.end()) return;
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    for (CrDspResourceIdC* id : {&myQIRT7ResourcesIt->second.firstResourceId, &myQIRT7ResourcesIt->second.secondResourceId})
        if (id->isValid() && !dsp->disconnectSimpleConnect(*id))
            crswi__traceError("Failed to disconnect simple connect on QIRT7 module");
}
