#include "CrAceIsdnC.h"

#include "CrAceHooks.h"
#include "CrAceOwnSlots.h"
#include "CrAcsTrace.h"
#include "CrDspInterfaceC.h"
#include "HdPrtPortDeviceSynchFacadeC.h"
#include "MyAceResourcesC.h"
#include "SwitchServiceRecords.h"

namespace {

// Port types of the ISDN and primary-rate interfaces.
bool isIsdnPortType(unsigned char portType) { return portType == 14 || (portType >= 16 && portType <= 21); }

const unsigned char FirstSlotWithoutPortType = 30;

}  // namespace

CrAceIsdnC::CrAceIsdnC(SmPortReferenceC const& port, unsigned channel, SmCountryEnum const& country)
    : CrAceC(CrAceIsdn, port, channel, false, false)
{
    if (static_cast<unsigned char>(country) != SmCountryEnum::Undef)
        setCountry(ArVntCountryEnu(static_cast<unsigned char>(country)));
    unsigned char portType = 0;
    const long long device = myAbsolutePortNr.isUndef() ? 0 : HdPrtPortDeviceSynchFacadeC::findUnique(myAbsolutePortNr);
    if (device != 0 && myH2MTs < FirstSlotWithoutPortType) portType = HdPrtPortDeviceSynchFacadeC::getPortType(device);
    if (isIsdnPortType(portType)) return;
    cracs__report('W', 20215, static_cast<unsigned short>(myPortRef), myBChannel, 0);
    aceError("Invalid ISDN port type for ISDN ACE");
}

CrAceIsdnC::~CrAceIsdnC()
{
    CrConErrorC scratch;
    if (myMfReceiverActive && !stopMfReceiver(scratch)) aceError(" Failed to stop the MF receiver");
    if (myMfToneActive && !stopMfTone(scratch)) aceError(" Failed to stop the MF tone generator");
}

int CrAceIsdnC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = myH2MHw;
    slot = myH2MTs;
    return 1;
}

bool CrAceIsdnC::releaseGenerator()
{
    if (crdsp__interface().deallocResource(myMfToneGen)) return true;
    aceError(" Could not stop MF tone, couldn't deallocate MF tone generator");
    return false;
}

bool CrAceIsdnC::startMfTone(CrConErrorC& result, SwitchStartMfToneRec* request)
{
    MyAceResourcesC& res = *myResourcesP;
    const crDspToneEnum tone = crDspToneEnum(static_cast<unsigned short>(request->value));
    const bool flag = request->flag;
    aceRecord(76, tone, flag);
    CrAceHooksS const& hooks = crace__hooks();
    if (res.myReadAccessId != 0) hooks.removeAceReadAccess(res.myReadPath, this);
    auto fail = [&] {
        if (res.myReadAccessId != 0) hooks.restoreAceReadAccess(res.myReadPath, this);
        result.setError(CrConErrorC::InternalError);
        return false;
    };
    if (!crdsp__interface().allocMFToneGenerator(myMfToneGen)) {
        aceError(" Could not start MF tone, couldn't allocate MF tone generator");
        return fail();
    }
    const bool device = res.mySwitchingDevice != 0;
    CrConTimeSlotC toneSlot(myH2MHw, myH2MTs);
    bool takenHere = false;
    if (device) {
        if (res.myReadTs.isDefined()) {
            toneSlot = res.myReadTs;
        } else {
            // A slot held already (the DTMF transmitter's) feeds the port as well.
            if (!res.myOwnReadTs.isDefined()) {
                CrConErrorC scratch;
                if (!crace__takeOwnSlot(scratch, res.myOwnReadTs)) {
                    res.myOwnReadTs.setUndefined();
                    aceError(" Failed to start MF tone. Could not allocate timeslot.");
                    releaseGenerator();
                    return fail();
                }
                takenHere = true;
            }
            toneSlot = res.myOwnReadTs;
        }
        if (!switchOneWay(toneSlot, false)) {
            aceError(" Failed to start MF tone, Could not connect switching device.");
            if (takenHere) crace__returnOwnSlot(res.myOwnReadTs);
            releaseGenerator();
            return fail();
        }
    }
    if (crdsp__interface().connectMFToneGen(myMfToneGen, toneSlot, tone, flag)) {
        res.myRxSideTaken = true;
        myMfToneActive = true;
        return true;
    }
    aceError(" Could not start MF tone, couldn't connect DSP resource");
    if (!leaveOwnSlot(false, true)) aceError(" Failed to disconnect switching device");
    releaseGenerator();
    return fail();
}

bool CrAceIsdnC::stopMfTone(CrConErrorC& result)
{
    bool done = true;
    aceRecord(77);
    if (myMfToneGen.isValid()) {
        if (!crdsp__interface().disconnectMFToneGen(myMfToneGen)) {
            aceError(" Could not stop MF tone, couldn't disconnect MF tone generator");
            result.setError(CrConErrorC::InternalError);
            done = false;
        }
        if (!releaseGenerator()) {
            result.setError(CrConErrorC::SwitchingError(22));
            done = false;
        }
    } else {
        aceError(" Could not stop MF tone, DSP resource is not valid");
        result.setError(CrConErrorC::InternalError);
        done = false;
    }
    // The DTMF transmitter or a generator toward the port may still use
    // the own read slot, and another function may still feed the port.
    myMfToneActive = false;
    if (!leaveOwnSlot(false, true)) {
        aceError(" Failed to disconnect switching device");
        done = false;
    }
    giveBackRxSide();
    return done;
}

bool CrAceIsdnC::startMfReceiver(CrConErrorC& result, SwitchStartMfToneReceiverRec* request)
{
    MyAceResourcesC& res = *myResourcesP;
    const bool flag = request->flag;
    aceRecord(78, flag);
    if (myMfReceiverActive) {
        aceNote(" MF receiver alredy started");
        return true;
    }
    const bool device = res.mySwitchingDevice != 0;
    CrConTimeSlotC listenSlot(myH2MHw, myH2MTs);
    auto fail = [&](char const* text) {
        aceError(text);
        result.setError(CrConErrorC::InternalError);
        return false;
    };
    // The write slot is listened to as the port already sends into it; an
    // own slot held already is shared with the function that holds it.
    bool takenHere = false;
    bool onOwnSlot = false;
    if (device) {
        if (res.myWriteTs.isDefined()) {
            listenSlot = res.myWriteTs;
        } else {
            onOwnSlot = true;
            if (!res.myOwnWriteTs.isDefined()) {
                CrConErrorC scratch;
                if (!crace__takeOwnSlot(scratch, res.myOwnWriteTs)) {
                    res.myOwnWriteTs.setUndefined();
                    return fail(" Failed to start MF receiver. Could not allocate timeslot.");
                }
                takenHere = true;
            }
            listenSlot = res.myOwnWriteTs;
            if (!switchOneWay(listenSlot, true)) {
                if (takenHere) crace__returnOwnSlot(res.myOwnWriteTs);
                return fail(" Failed to start MF receiver, Could not connect switching device.");
            }
        }
    }
    auto unswitch = [&] {
        if (onOwnSlot && !leaveOwnSlot(true, true)) aceError(" Failed to disconnect switching device");
    };
    if (!crdsp__interface().allocMFToneDetector(myMfToneDet)) {
        aceError(" Failed to start MF receiver, Could not allocate DSP resource.");
        unswitch();
        result.setError(CrConErrorC::InternalError);
        return false;
    }
    if (crdsp__interface().connectMFToneDetector(myMfToneDet, listenSlot, myPortRef, myBChannel, flag)) {
        myMfReceiverActive = true;
        return true;
    }
    aceError(" Failed to start MF receiver, Could not connect DSP resource.");
    unswitch();
    if (!crdsp__interface().deallocResource(myMfToneDet)) aceError(" Failed to deallocate MF receiver resource.");
    result.setError(CrConErrorC::InternalError);
    return false;
}

bool CrAceIsdnC::stopMfReceiver(CrConErrorC& result)
{
    aceRecord(79);
    if (!myMfReceiverActive) {
        aceNote(" MF receiver already stopped.");
        return true;
    }
    bool done = true;
    auto fail = [&](char const* text) {
        aceError(text);
        result.setError(CrConErrorC::InternalError);
        done = false;
    };
    if (myMfToneDet.isValid()) {
        if (!crdsp__interface().disconnectMFToneDetector(myMfToneDet)) fail(" Failed to diconnect MF receiver resource.");
        if (!crdsp__interface().deallocResource(myMfToneDet)) fail(" Failed to deallocate MF receiver resource.");
    } else {
        fail(" Could not stop MF receiver, DSP resource is not valid");
    }
    // The DTMF receiver or a detector may listen on the same own slot.
    myMfReceiverActive = false;
    if (!releaseListenSlot(" Failed to disconnect switching device")) {
        result.setError(CrConErrorC::InternalError);
        done = false;
    }
    return done;
}
