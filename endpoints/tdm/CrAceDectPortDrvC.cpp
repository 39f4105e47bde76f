#include "CrAceDectPortDrvC.h"

#include "CrAceDectC.h"
#include "CrAceDectHooks.h"
#include "CrAcsTrace.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HdPrtPortDeviceSynchFacadeC.h"
#include "HeapStr.h"
#include "SmAllAsynchFacadeC.h"
#include "SwitchingDeviceC.h"

#include <cstdio>

namespace {

const unsigned short reportCode = 20218;

char const* halfLetter(unsigned short channel) { return channel % 2 != 0 ? "L" : "H"; }

}  // namespace

std::string crace__dectSlotText(CrConTimeSlotC const& slot)
{
    static char const* const letters[] = {"I", "L", "H", "B"};
    char text[24];
    snprintf(text, sizeof text, "%u.%u%s", unsigned(slot.highway()), unsigned(slot.slot()),
             letters[unsigned(slot.nibble()) & 3u]);
    return text;
}

CrAceDectPortDrvC::~CrAceDectPortDrvC()
{
    CrConErrorC scratch;
    disconnectReceiveChannel(scratch);
    disconnectSendChannel(scratch);
    myPortDevice = 0;
    delete mySwitchingDevice;
    mySwitchingDevice = nullptr;
    myAce = nullptr;
}

void CrAceDectPortDrvC::setAce(CrAceDectC* ace)
{
    if (ace == nullptr) cracs__report('E', reportCode, 0, 0, 0);
    myAce = ace;
}

unsigned short CrAceDectPortDrvC::objId() const { return myAce != nullptr ? myAce->id() : 0; }
void CrAceDectPortDrvC::note(std::string const& text) const { cracs__aceNote(objId(), text); }
void CrAceDectPortDrvC::error(std::string const& text) const { cracs__aceError(objId(), text); }

bool CrAceDectPortDrvC::setPortandChannel(SmPortReferenceC const& port, unsigned short channel)
{
    // Only a port that is really held counts as the same again; a failed
    // assignment of it is made anew.
    if (isPortDefined() && port == myPortRef && channel == myChannel) {
        char text[96];
        snprintf(text, sizeof text, " DECT drv port/channel update not done: portRef=%d, channel=%d.",
                 int(static_cast<unsigned short>(port)), int(channel));
        note(text);
        return true;
    }
    resetPortandChannel();
    myPortRef = port;
    myChannel = channel;
    const auto absolute = static_cast<unsigned short>(SmAllAsynchFacadeC::sendAndWaitGetAbsolutePortNr(port));
    myPortDevice = HdPrtPortDeviceSynchFacadeC::findUnique(HdPrtPortNrC(absolute));
    if (myPortDevice == 0) return assignFailed(absolute, "Invalid port, could not set Port and Channel");
    myChannelPair = static_cast<unsigned char>(channel / 2);
    HdPrtPortDeviceSynchFacadeC::getHighwayTimeslot(myPortDevice, myChannelPair, myH2MHighway, myH2MTimeslot);
    HdPrtPortDeviceSynchFacadeC::getLogicalHwTs(myPortDevice, myChannelPair, myLogicalHighway, myLogicalTimeslot);
    if (myH2MTimeslot == 255 &&
        !crace__dectHooks().allocateDectTs(port, channel, myH2MHighway, myH2MTimeslot)) {
        error("Failed to allocate H2M DECT timeslot");
        myH2MTimeslot = 255;
        myPortDevice = 0;
        return false;
    }
    const long long device = HdPrtPortDeviceSynchFacadeC::getSwitchingDevice(myPortDevice);
    if (device == 0) {
        crace__dectHooks().freeDectTs(port, channel);
        myH2MTimeslot = 255;
        return assignFailed(absolute, "Invalid Switching Device Pointer, could not set Port and Channel");
    }
    mySwitchingDevice = new SwitchingDeviceC(objId(), device, myLogicalHighway, myLogicalTimeslot, channel % 2 == 0);
    HdPrtPortDeviceSynchFacadeC::connectTwoWay(myPortDevice, myChannelPair, myH2MHighway, myH2MTimeslot);
    return true;
}

bool CrAceDectPortDrvC::assignFailed(unsigned short absolute, char const* text)
{
    cracs__report('E', reportCode, static_cast<unsigned short>(myPortRef), myChannel, absolute);
    error(text);
    myPortDevice = 0;
    return false;
}

void CrAceDectPortDrvC::resetPortandChannel()
{
    if (!isPortDefined()) return;
    unsigned char highway = 255, ignored = 255;
    HdPrtPortDeviceSynchFacadeC::getHighwayTimeslot(myPortDevice, myChannelPair, highway, ignored);
    HdPrtPortDeviceSynchFacadeC::disconnectTwoWay(myPortDevice, myChannelPair, highway, myH2MTimeslot);
    char text[64];
    snprintf(text, sizeof text, " Free timeslot H2M hw.ts %d.%d%s", int(highway), int(myH2MTimeslot),
             halfLetter(myChannel));
    note(text);
    crace__dectHooks().freeDectTs(myPortRef, myChannel);
    myPortRef = SmPortReferenceC();
    myChannel = NoChannel;
    delete mySwitchingDevice;
    mySwitchingDevice = nullptr;
    myPortDevice = 0;
    myH2MTimeslot = 255;
}

bool CrAceDectPortDrvC::setReadTimeslot(CrConTimeSlotC const& slot)
{
    if (static_cast<unsigned short>(slot) == static_cast<unsigned short>(myReadTimeslot)) return true;
    CrConErrorC local;
    if (myReadTimeslot.isDefined()) disconnectReceiveChannel(local);
    myReadTimeslot = slot;
    if (!slot.isDefined()) return true;
    return connectReceiveChannel(local);
}

bool CrAceDectPortDrvC::setWriteTimeslot(CrConTimeSlotC const& slot)
{
    if (static_cast<unsigned short>(slot) == static_cast<unsigned short>(myWriteTimeslot)) return true;
    CrConErrorC local;
    if (myWriteTimeslot.isDefined()) disconnectSendChannel(local);
    myWriteTimeslot = slot;
    if (!slot.isDefined()) return true;
    return connectSendChannel(local);
}

bool CrAceDectPortDrvC::isReceivePartActive() const
{
    return isPortDefined() && mySwitchingDevice->downstreamConnected();
}

bool CrAceDectPortDrvC::isSendPartActive() const { return isPortDefined() && mySwitchingDevice->upstreamConnected(); }

bool CrAceDectPortDrvC::connectReceiveChannel(CrConErrorC& result)
{
    if (!myReadTimeslot.isDefined() || !isPortDefined()) {
        error("Read ts or port undef in Dect drv, could not connect receive channel");
    } else if (isReceivePartActive()) {
        cracs__report('E', reportCode, 0, 0, 0);
        error("Receive part already active, could not connect receive channel");
    } else if (mySwitchingDevice->connectDownstream(result, myReadTimeslot)) {
        return true;
    }
    result.setError(CrConErrorC::InternalError);
    return false;
}

bool CrAceDectPortDrvC::connectSendChannel(CrConErrorC& result)
{
    if (!myWriteTimeslot.isDefined() || !isPortDefined()) {
        error("Write ts or port undef in Dect drv, could not connect send channel");
    } else if (isSendPartActive()) {
        cracs__report('E', reportCode, 0, 0, 0);
        error("Send part already active, could not connect send channel");
    } else if (mySwitchingDevice->connectUpstream(result, myWriteTimeslot)) {
        return true;
    } else {
        error("Switching device connect upstream failed in Dect drv");
    }
    result.setError(CrConErrorC::InternalError);
    return false;
}

bool CrAceDectPortDrvC::disconnectReceiveChannel(CrConErrorC& result)
{
    if (!isReceivePartActive()) return true;
    if (!myReadTimeslot.isDefined()) {
        cracs__report('E', reportCode, 0, 0, 0);
        error("Receive part already disconnected, could not disconnect receive channel");
        result.setError(CrConErrorC::InternalError);
    }
    mySwitchingDevice->disconnectDownstream();
    return true;
}

bool CrAceDectPortDrvC::disconnectSendChannel(CrConErrorC& result)
{
    if (!isSendPartActive()) return true;
    if (!myWriteTimeslot.isDefined()) {
        cracs__report('E', reportCode, 0, 0, 0);
        error("Send part already disconnected, could not disconnect send channel");
        result.setError(CrConErrorC::InternalError);
    }
    mySwitchingDevice->disconnectUpstream();
    return true;
}

int CrAceDectPortDrvC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = myH2MHighway;
    slot = myH2MTimeslot;
    if (myChannel == NoChannel) return 0;
    return myChannel % 2 != 0 ? 4 : 3;
}

void CrAceDectPortDrvC::display() const
{
    char text[64];
    snprintf(text, sizeof text, "    port : %u chan : %u", unsigned(static_cast<unsigned short>(myPortRef)),
             unsigned(myChannel));
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(text));
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(("    RTs  : " + crace__dectSlotText(myReadTimeslot)).c_str()));
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(("    WTs  : " + crace__dectSlotText(myWriteTimeslot)).c_str()));
}
