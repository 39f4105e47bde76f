#include "CrAceC.h"

#include "CrAcsTrace.h"
#include "CrAceHooks.h"
#include "CrDspInterfaceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HdCmpSwitchingDeviceSynchFacadeC.h"
#include "HdPrtPortDeviceSynchFacadeC.h"
#include "HeapStr.h"
#include "MyAceResourcesC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"
#include "oseltrace.h"

#include <string>
#include <vector>

namespace {

const char sourceFile[] = "cracec";

const unsigned char InterfaceTypeAudioPlayer = 13;
const unsigned char InterfaceTypeAnalogModem = 26;
const unsigned char WoxDectSyncTone = 26;

bool mayMoveHighway(unsigned char portType) { return portType == 4 || portType == 17 || portType == 19; }

CrAcsTypeEnum acsTypeOfPortType(unsigned char portType)
{
    switch (portType) {
    case 3: return CrAcsTypeEnum(7);
    case 4:
    case 13:
    case 16:
    case 20: return CrAcsTypeEnum(4);
    case 5:
    case 6: return CrAcsTypeEnum(3);
    case 7: return CrAcsTypeEnum(1);
    case 14:
    case 25: return CrAcsTypeEnum(6);
    case 17:
    case 19:
    case 21: return CrAcsTypeEnum(2);
    default: return CrAcsTypeNone;
    }
}

// Resources of ended endpoints whose tone simple connect is still held: a
// DECT synchronisation that stays connected keeps its resource past the
// endpoint, and the DSP manager, in its own thread, writes the handle in
// them invalid whenever that DSP registers again. They stay for the
// program's lifetime.
void keepForTheDspManager(MyAceResourcesC* resources)
{
    static std::vector<MyAceResourcesC*>* kept = new std::vector<MyAceResourcesC*>();
    kept->push_back(resources);
}

std::string withNumber(char const* format, int value)
{
    char text[96];
    snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

char const* CrAceC::kindName(CrAceDerivedClassEnu kind)
{
    switch (kind) {
    case CrAceVx3: return "VX3";
    case CrAceAnalog: return "Analog";
    case CrAceAnalogModem: return "AnalogModem";
    case CrAceAudioPlayerVX3: return "AudioPlayerVX3";
    case CrAceDect: return "Dect";
    case CrAceFskSender: return "FskSender";
    case CrAceHdlc: return "HDLC";
    case CrAceIpMediaSwitch: return "IpMediaSwitch";
    case CrAceIpMsp: return "IpMSP";
    case CrAceIpPhone: return "IpPhone";
    case CrAceIsdn: return "ISDN";
    case CrAcePelk: return "PELK";
    case CrAceMusic: return "Music";
    case CrAceIpMediaProxy: return "IpMediaProxy";
    }
    return "<unknown>";
}

CrAceC::CrAceC(CrAceDerivedClassEnu kind, SmPortReferenceC const& port, unsigned bChannel, bool dectSynch,
               bool dectSynch2)
    : myDerivedClass(kind),
      myKindName(kindName(kind)),
      myPortRef(port),
      myAbsolutePortNr(static_cast<unsigned short>(SmAllAsynchFacadeC::sendAndWaitGetAbsolutePortNr(port))),
      myBChannel(bChannel),
      myDectSynch(dectSynch),
      myDectSynch2(dectSynch2)
{
    oselTrace__Printf(sourceFile, __LINE__, "[BROL] construct CrAceC 0x%016lX  %s",
                      reinterpret_cast<unsigned long>(this), myKindName);
    init();
}

void CrAceC::init()
{
    aceRecord(1, static_cast<unsigned short>(myPortRef), myBChannel);
    myResourcesP = new MyAceResourcesC(myPortRef, myBChannel, id());
    if (myAbsolutePortNr.isUndef()) return;
    myPortDevice = HdPrtPortDeviceSynchFacadeC::findUnique(myAbsolutePortNr);
    if (myPortDevice == 0) return;
    myResourcesP->mySwitchingDevice = HdPrtPortDeviceSynchFacadeC::getSwitchingDevice(myPortDevice);
    if (myBChannel > 255) cracs__report('E', 20292, static_cast<unsigned short>(myPortRef), myBChannel, 0);
    initAceType();
    initH2mAccess();
}

void CrAceC::initAceType() { myAcsType = acsTypeOfPortType(HdPrtPortDeviceSynchFacadeC::getPortType(myPortDevice)); }

void CrAceC::initH2mAccess()
{
    const unsigned char interfaceType =
        static_cast<unsigned char>(SmAllAsynchFacadeC::sendAndWaitGetPortInterfaceType(myPortRef));
    if (interfaceType == InterfaceTypeAudioPlayer || interfaceType == InterfaceTypeAnalogModem) return;
    CrAceHooksS const& hooks = crace__hooks();
    unsigned char dectH2mTs = Undefined;
    unsigned char dectLogicalTs = Undefined;
    if (myDectSynch) hooks.dectSynchSlots(dectH2mTs, dectLogicalTs);
    HdPrtPortDeviceSynchFacadeC::getHighwayTimeslot(myPortDevice, myBChannel, myH2MHw, myH2MTs);
    if (myDectSynch) myH2MTs = dectH2mTs;
    HdPrtPortDeviceSynchFacadeC::getLogicalHwTs(myPortDevice, myBChannel, myLogicalHw, myLogicalTs);
    if (myDectSynch) myLogicalTs = dectLogicalTs;

    if (myH2MTs == Undefined) {
        myH2MTsFixed = false;
        if (myH2MHw == Undefined) {
            if (!hooks.h2mAllocateAny(myH2MHw, myH2MTs)) aceError("Failed to allocate a H2M slot");
        } else if (!hooks.h2mAllocateOnHw(myH2MHw, myH2MTs)) {
            const unsigned char highway = myH2MHw;
            if (mayMoveHighway(HdPrtPortDeviceSynchFacadeC::getPortType(myPortDevice)) &&
                hooks.h2mAllocateAny(myH2MHw, myH2MTs)) {
                aceNote(" Vx3 or PRI port had to change the hw!");
            } else {
                myH2MHw = highway;
                myH2MTs = Undefined;
                aceError("Failed to allocate a H2M slot");
            }
        }
    }
    if (myH2MHw == Undefined || myH2MTs == Undefined) {
        aceError("Can not connect the port, hw/ts not valid.");
        return;
    }
    aceNote(withNumber(" Connect to H2M hw.ts %d.", myH2MTs).c_str());
    if (!HdPrtPortDeviceSynchFacadeC::connectTwoWay(myPortDevice, myBChannel, myH2MHw, myH2MTs))
        aceError(withNumber("Failed to connect to H2M hw.ts %d.", myH2MTs).c_str());
}

CrAceC::~CrAceC()
{
    oselTrace__Printf(sourceFile, __LINE__, "[BROL]  destruct CrAceC 0x%016lX  %s",
                      reinterpret_cast<unsigned long>(this), myKindName);
    for (int entry = 0; entry < StoredPointers; ++entry) {
        StoredPointerRec& stored = myStored[entry];
        if (stored.address == nullptr) continue;
        *stored.address = nullptr;
        oselTrace__Printf(sourceFile, __LINE__, "[BROL] set oAdr=0x%016lX nPtr=0x%016lX this=0x%016lX k[%2i]",
                          reinterpret_cast<unsigned long>(stored.address), 0UL,
                          reinterpret_cast<unsigned long>(this), entry + 1);
        OsLibDeviceSynchFacadeC::ramlogPrintf("[BROL] set oAdr=0x%016lX nPtr=0x%016lX this=0x%016lX k[%2i]\n",
                                              reinterpret_cast<unsigned long>(stored.address), 0UL,
                                              reinterpret_cast<unsigned long>(this), entry + 1);
    }
    aceRecord(3, static_cast<unsigned short>(myPortRef), myBChannel);
    CrConErrorC scratch;
    CrAceC::stopRecording(scratch);
    myResourcesP->myReadAccessId = 0;
    myResourcesP->myWriteAccessId = 0;
    myResourcesP->myReadPath = nullptr;
    myResourcesP->myWritePath = nullptr;
    stopRunningDspFunctions();
    if (toneActive()) CrAcsC::stopTone(scratch);
    releaseUnconnectedToneSimpleConnect();
    stopDtmfSignsAndJob();
    disconnectSwitchingDevice();
    for (CrConTimeSlotC* own : {&myResourcesP->myOwnWriteTs, &myResourcesP->myOwnReadTs}) {
        if (!own->isDefined()) continue;
        crace__hooks().h8mFree(*own);
        own->setUndefined();
    }
    releaseDtmfSignResources();
    releaseH2MAccess();
    releaseSimpleConnects();
    myPortDevice = 0;
    myResourcesP->mySwitchingDevice = 0;
    if (myResourcesP->myToneSimpleConnect.isValid())
        keepForTheDspManager(myResourcesP);
    else
        delete myResourcesP;
    myResourcesP = nullptr;
}

void CrAceC::disconnectSwitchingDevice()
{
    if (myResourcesP->mySwitchingDevice == 0) return;
    const unsigned char portType = HdPrtPortDeviceSynchFacadeC::getPortType(myPortDevice);
    if (portType == 22 || (portType == 6 && HdPrtPortDeviceSynchFacadeC::getAnaSubscPortMode(myPortDevice) == 2))
        return;
    if (currentTone() == CrToneEnum(WoxDectSyncTone))
        cracs__note("QAVR Dect sync active, never disconnected");
    else if (isSwitched(false))
        unswitchOneWay(false);
    if (isSwitched(true)) unswitchOneWay(true);
}

void CrAceC::releaseH2MAccess()
{
    if (myH2MHw == Undefined || myH2MTs == Undefined) return;
    if (myPortDevice != 0) {
        aceNote(withNumber(" Disconnect port from H2M hw.ts %d.", myH2MTs).c_str());
        if (!HdPrtPortDeviceSynchFacadeC::disconnectTwoWay(myPortDevice, myBChannel, myH2MHw, myH2MTs))
            aceError(withNumber(" Failed to disconnect port from H2M hw.ts %d.", myH2MTs).c_str());
    }
    if (!myH2MTsFixed) crace__hooks().h2mFree(myH2MHw, myH2MTs);
}

void CrAceC::releaseUnconnectedToneSimpleConnect()
{
    // Left by a failed connect or change: the DSP manager still names this
    // endpoint's holder as the resource's, which goes with the endpoint. A
    // tone still connected here is a synchronisation kept on purpose.
    MyAceResourcesC& res = *myResourcesP;
    if (!res.myToneSimpleConnect.isValid() || res.myToneConnected) return;
    if (!CrDspInterfaceC::getInstance()->deallocResource(res.myToneSimpleConnect))
        aceError("Failed to deallocate simple connect resource");
}

void CrAceC::releaseSimpleConnects()
{
    CrDspInterfaceC& dsp = *CrDspInterfaceC::getInstance();
    if (myTxSimpleConnect.isValid()) {
        if (!dsp.disconnectSimpleConnect(myTxSimpleConnect))
            aceError("Failed to disconnect simple connect from H2M to H8M");
        if (!dsp.deallocResource(myTxSimpleConnect)) aceError("Failed to deallocate simple connect resource");
    }
    if (myRxSimpleConnect.isValid()) {
        if (!dsp.disconnectSimpleConnect(myRxSimpleConnect))
            aceError("Failed to disconnect simple connect from H8M to H2M");
        if (!dsp.deallocResource(myRxSimpleConnect)) aceError("Failed to deallocate simple connect resource");
    }
}

void CrAceC::aceRecord(unsigned record, unsigned value1, unsigned value2) const
{
    if (CrAcsC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu(record), id(), value1, value2, 0, 0, 0, 0, 0, 0);
}

void CrAceC::aceNote(char const* text) const { cracs__aceNote(id(), text); }
void CrAceC::aceError(char const* text) const { cracs__aceError(id(), text); }

bool CrAceC::switchOneWay(CrConTimeSlotC const& slot, bool transmit) const
{
    return HdCmpSwitchingDeviceSynchFacadeC::connectOneWay(
        myResourcesP->mySwitchingDevice, slot.highway(), slot.slot(), myLogicalHw, myLogicalTs,
        CrConTimeSlotC::ModeByte, CrConTimeSlotC::ModeByte, HdCmpSwitchingDeviceSynchFacadeC::Dir(transmit ? 1 : 0));
}

bool CrAceC::unswitchOneWay(bool transmit) const
{
    return HdCmpSwitchingDeviceSynchFacadeC::disconnectOneWay(myResourcesP->mySwitchingDevice, myLogicalHw,
                                                              myLogicalTs, CrConTimeSlotC::ModeByte,
                                                              CrConTimeSlotC::ModeByte,
                                                              HdCmpSwitchingDeviceSynchFacadeC::Dir(transmit ? 1 : 0));
}

bool CrAceC::isSwitched(bool transmit) const
{
    return HdCmpSwitchingDeviceSynchFacadeC::isConnected(myResourcesP->mySwitchingDevice, myLogicalHw, myLogicalTs,
                                                         HdCmpSwitchingDeviceSynchFacadeC::Dir(transmit ? 1 : 0));
}
