// What withdraws or changes a side of an endpoint while a connection holds
// it: forbid and allow, mute, tones on the receive side, the receive slot
// changed, and the own write slot a detector keeps listening on.

#include "CrAceC.h"

#include "CrAceHooks.h"
#include "CrDspInterfaceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MaAllAsynchFacadeC.h"
#include "MyAceResourcesC.h"

#include <cstdio>

namespace {

std::string slotText(char const* format, CrConTimeSlotC const& slot)
{
    char text[96];
    snprintf(text, sizeof text, format, int(slot.highway()), int(slot.slot()));
    return text;
}

}  // namespace

void CrAceC::forbidTxConnectionAccess()
{
    MyAceResourcesC& res = *myResourcesP;
    if (myTxForbidCount++ == 0 && !res.myTxSideTaken && res.myWriteAccessId != 0 && res.myWritePath != nullptr)
        crace__hooks().removeAceWriteAccess(res.myWritePath, this);
}

void CrAceC::forbidRxConnectionAccess()
{
    MyAceResourcesC& res = *myResourcesP;
    if (myRxForbidCount++ == 0 && !res.myRxSideTaken && res.myReadAccessId != 0 && res.myReadPath != nullptr)
        crace__hooks().removeAceReadAccess(res.myReadPath, this);
}

void CrAceC::allowTxConnectionAccess()
{
    MyAceResourcesC& res = *myResourcesP;
    if (myTxForbidCount == 0) return;
    if (--myTxForbidCount == 0 && !res.myTxSideTaken && res.myWriteAccessId != 0 && res.myWritePath != nullptr)
        crace__hooks().restoreAceWriteAccess(res.myWritePath, this);
}

void CrAceC::allowRxConnectionAccess()
{
    MyAceResourcesC& res = *myResourcesP;
    if (myRxForbidCount == 0) return;
    if (--myRxForbidCount == 0 && !res.myRxSideTaken && res.myReadAccessId != 0 && res.myReadPath != nullptr)
        crace__hooks().restoreAceReadAccess(res.myReadPath, this);
}

bool CrAceC::isTxDirectionInUse() const
{
    return myResourcesP->dtmfReceiverConnected() || myResourcesP->myFskDemodulator.isValid() ||
           myResourcesP->myCongestionToneDetector.isValid();
}

bool CrAceC::setOwnWriteTimeslot(CrConTimeSlotC const& slot)
{
    if (myResourcesP->myOwnWriteTs.isDefined()) {
        aceNote(" Set own allocated TS: Already set");
        return false;
    }
    aceNote(slotText(" Set own allocated TS: %d.%d", slot).c_str());
    myResourcesP->myOwnWriteTs = slot;
    return true;
}

bool CrAceC::handOverOwnWriteTimeslot(CrConTimeSlotC& slot)
{
    MyAceResourcesC& res = *myResourcesP;
    if (!res.myOwnWriteTs.isDefined()) {
        aceNote(" Handover own allocated TS: No own allocated TS available");
        return false;
    }
    aceNote(slotText(" Handover own allocated TS: %d.%d", res.myOwnWriteTs).c_str());
    if (res.myWriteTs.isDefined())
        aceNote((slotText(" Handover overwrites write TS: %d.%d with ", res.myWriteTs) +
                 slotText("%d.%d", res.myOwnWriteTs))
                    .c_str());
    slot = res.myOwnWriteTs;
    res.myOwnWriteTs.setUndefined();
    res.myWriteTs = slot;
    return true;
}

bool CrAceC::connectTone(CrConErrorC& result, CrConTimeSlotC const& tone, crDspAttenuationEnum attenuation)
{
    MyAceResourcesC& res = *myResourcesP;
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(34), id(), tone, CrConTimeSlotC());
    auto refuse = [&](char const* text) {
        aceError(text);
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myReadAccessId);
        return false;
    };
    if (res.myReadAccessId != 0) return refuse("Failed to connect tone, rx is occupied by connection");
    if (res.mySwitchingDevice != 0) {
        if (!switchOneWay(tone, false)) {
            aceError("Failed to connect tone, could not connect switching device");
            return false;
        }
    } else {
        if (!res.myToneSimpleConnect.isValid() && !crdsp__interface().allocSimpleConnect(res.myToneSimpleConnect))
            return refuse("Failed to connect tone, nod dsp resource allocated");
        if (!crdsp__interface().connectSimpleConnect(res.myToneSimpleConnect, tone, CrConTimeSlotC(myH2MHw, myH2MTs), attenuation))
            return refuse("Failed to connect tone, dsp command failure");
    }
    res.myToneConnected = true;
    res.myRxSideTaken = true;
    return true;
}

bool CrAceC::changeTone(CrConErrorC& result, CrConTimeSlotC const& tone, crDspAttenuationEnum attenuation)
{
    MyAceResourcesC& res = *myResourcesP;
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(38), id(), tone, CrConTimeSlotC());
    auto refuse = [&](char const* text) {
        aceError(text);
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myReadAccessId);
        return false;
    };
    if (res.myReadAccessId != 0 || !res.myRxSideTaken)
        return refuse("Failed to change tone, rx is occupied by connection");
    if (res.mySwitchingDevice != 0) {
        if (!unswitchOneWay(false)) return false;
        if (switchOneWay(tone, false)) return true;
        aceError("Failed to connect tone, could not connect switching device");
        return false;
    }
    if (!res.myToneSimpleConnect.isValid()) return true;
    if (!crdsp__interface().disconnectSimpleConnect(res.myToneSimpleConnect)) aceError("Failed to change tone, dsp command failure");
    res.myToneConnected = false;
    if (!crdsp__interface().connectSimpleConnect(res.myToneSimpleConnect, tone, CrConTimeSlotC(myH2MHw, myH2MTs), attenuation))
        return refuse("Failed to connect tone, dsp command failure");
    res.myToneConnected = true;
    return true;
}

bool CrAceC::disconnectTone(CrConErrorC& result)
{
    MyAceResourcesC& res = *myResourcesP;
    if (!res.myToneConnected) return true;
    aceRecord(36);
    for (bool occupied : {res.myReadAccessId != 0, !res.myRxSideTaken}) {
        if (!occupied) continue;
        aceError("Failed to change tone, rx is occupied by connection");
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myReadAccessId);
    }
    if (res.mySwitchingDevice != 0) {
        unswitchOneWay(false);
    } else if (myDectSynch || myDectSynch2) {
        aceNote(" Dect synchronisation will not be disconnected from H2M!");
    } else if (res.myToneSimpleConnect.isValid()) {
        if (!crdsp__interface().disconnectSimpleConnect(res.myToneSimpleConnect))
            aceError("Failed to change tone, dsp command failure");
        crdsp__interface().deallocResource(res.myToneSimpleConnect);
    }
    res.myToneConnected = false;
    giveBackRxSide();
    return true;
}

bool CrAceC::getToneConnected()
{
    MyAceResourcesC* res = getResourceP();
    return res != nullptr && res->myToneConnected;
}

bool CrAceC::changeReceivingTS(CrConErrorC&, CrConTimeSlotC const& slot)
{
    if (myResourcesP->mySwitchingDevice == 0) {
        CrConTimeSlotC target = slot;
        CrAceC::setRxTs(target);
        return true;
    }
    if (!unswitchOneWay(false)) return false;
    return switchOneWay(slot, false);
}

bool CrAceC::setRxTs(CrConTimeSlotC& slot)
{
    if (myResourcesP->myReadPath == nullptr) return false;
    crace__hooks().setRxTs(myResourcesP->myReadPath, this, slot);
    return true;
}

bool CrAceC::startMute(CrConErrorC& result)
{
    aceRecord(28);
    MyAceResourcesC& res = *myResourcesP;
    if (myMuteActive) {
        const bool device = res.mySwitchingDevice != 0;
        const bool sending = device && isSwitched(true);
        const bool receiving = device && isSwitched(false);
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Values('E'), 20200, 0, myLogicalHw, myLogicalTs, sending,
                                            ArNodeIdC(receiving ? 1 : 0));
        aceError("Failed to start mute, mute active");
        result.setError(CrConErrorC::WrongState);
        return false;
    }
    if (res.myWriteAccessId != 0 && !crace__hooks().removeAceWriteAccess(res.myWritePath, this))
        aceNote("Failed to start mute");
    myMuteActive = true;
    return true;
}

bool CrAceC::stopMute(CrConErrorC&)
{
    aceRecord(29);
    MyAceResourcesC& res = *myResourcesP;
    if (!myMuteActive) {
        aceNote("Failed to stop mute, mute not active");
        return true;
    }
    myMuteActive = false;
    if (res.myWriteAccessId == 0) return true;
    if (res.myWritePath == nullptr)
        aceNote("Failed to stop mute, writeConnPath undefined");
    else if (!crace__hooks().restoreAceWriteAccess(res.myWritePath, this))
        aceNote("Failed to stop mute");
    return true;
}
