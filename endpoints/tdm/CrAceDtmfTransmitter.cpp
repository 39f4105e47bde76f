// The DTMF transmitter of a port: a DSP tone generator that plays toward
// the port itself, through the own read slot on a switching device, else
// into the endpoint's H2M slot. It stays held between its signs.

#include "CrAceC.h"

#include "CrAceOwnSlots.h"
#include "CrAceHooks.h"
#include "CrAcsTrace.h"
#include "MyAceResourcesC.h"

bool CrAceC::allocTxDtmfResources(CrConErrorC& result)
{
    aceRecord(42);
    if (!myResourcesP->allocDtmfTransmitter()) {
        cracs__report('W', 20203);
        aceError("Failed to allocate dtmfTx resource, could not alloc DTMF generator");
        return false;
    }
    if (myResourcesP->mySwitchingDevice != 0 && !myResourcesP->myOwnReadTs.isDefined() &&
        !crace__takeOwnSlot(result, myResourcesP->myOwnReadTs)) {
        aceError("Failed to allocate dtmfTx resource, could not allocate timeslot");
        myResourcesP->deallocDtmfTransmitter();
        return false;
    }
    return true;
}

void CrAceC::deallocTxDtmfResources()
{
    aceRecord(43);
    myResourcesP->deallocDtmfTransmitter();
    leaveOwnSlot(false, false);
}

bool CrAceC::startTxDtmfSign(CrConErrorC&, crDspToneEnum tone, crDspAttenuationEnum attenuation)
{
    if (myTransmitDtmfActive) {
        aceError("Dtmf TX already started");
        return false;
    }
    aceRecord(44, tone);
    const bool taken = myResourcesP->myReadAccessId != 0;
    if (taken) crace__hooks().removeAceReadAccess(myResourcesP->myReadPath, this);
    auto undo = [&]() {
        if (taken) crace__hooks().restoreAceReadAccess(myResourcesP->myReadPath, this);
        return false;
    };
    const bool onDevice = myResourcesP->mySwitchingDevice != 0;
    CrConTimeSlotC target(myH2MHw, myH2MTs);
    if (onDevice) {
        if (!myResourcesP->myOwnReadTs.isDefined()) {
            aceError("Failed to send dtmf, no rx timeslot allocated");
            return undo();
        }
        // A failed sign leaves the slot to the transmitter and to whatever
        // else plays toward the port there, and the port as it was.
        if (!switchOneWay(myResourcesP->myOwnReadTs, false)) {
            aceError("Failed to send dtmf, could not connect one way");
            leaveOwnSlot(false, false);
            return undo();
        }
        target = myResourcesP->myOwnReadTs;
    }
    if (myResourcesP->txDtmfSign(target, tone, attenuation)) {
        myTransmitDtmfActive = true;
        return true;
    }
    aceError("Failed to send dtmf, could not connect tone gen");
    if (!leaveOwnSlot(false, true)) aceError("could not disconnect one way");
    return undo();
}

void CrAceC::stopTxDtmfSign()
{
    if (!myTransmitDtmfActive) {
        aceError("Dtmf TX already stopped");
        return;
    }
    aceRecord(45);
    myResourcesP->disconnectDtmfTransmitter();
    myTransmitDtmfActive = false;
    if (!leaveOwnSlot(false, true)) aceError("could not disconnect one way");
    if (myResourcesP->myReadAccessId != 0) crace__hooks().restoreAceReadAccess(myResourcesP->myReadPath, this);
}
