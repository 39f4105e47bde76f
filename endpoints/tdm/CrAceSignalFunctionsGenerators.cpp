// Generators toward the port (the dual-tone alert signal here, the FSK
// modulator in CrAceSignalFunctionsFsk.cpp): they play into the own read
// slot, from which the port is fed on a switching device; without one they
// play into the endpoint's H2M slot.

#include "CrAceSignalFunctions.h"

#include "CrAceOwnSlots.h"
#include "MyAceResourcesC.h"


namespace {

const CrAceC::GeneratorS alertSigGen{60, "Failed to start DualToneAlertSigGen, There is still a connection",
                                     "Failed to start DualToneAlertSigGen, Could not allocate timeslot",
                                     "Failed to start Dual Tone Alert Sig, could not connect one way"};

}  // namespace

bool CrAceC::prepareGeneratorSlot(CrConErrorC& result, GeneratorS const& generator, CrConTimeSlotC& target)
{
    bool takenHere = false;
    aceRecord(generator.record);
    MyAceResourcesC& resources = *myResourcesP;
    target = CrConTimeSlotC(myH2MHw, myH2MTs);
    if (resources.mySwitchingDevice == 0) return true;
    if (resources.myReadTs.isDefined()) {
        aceError(generator.connectionText);
        return false;
    }
    // A slot held already (the DTMF transmitter's) feeds the port as well.
    if (!resources.myOwnReadTs.isDefined()) {
        if (!crace__takeOwnSlot(result, resources.myOwnReadTs)) {
            aceError(generator.timeslotText);
            return false;
        }
        takenHere = true;
    }
    if (!switchOneWay(resources.myOwnReadTs, false)) {
        aceError(generator.oneWayText);
        if (takenHere) crace__returnOwnSlot(resources.myOwnReadTs);
        return false;
    }
    target = resources.myOwnReadTs;
    return true;
}

void CrAceC::releaseGeneratorSlot()
{
    MyAceResourcesC& resources = *myResourcesP;
    if (resources.myOwnReadTs.isDefined() && !leaveOwnSlot(false, true)) aceError("could not disconnect one way");
    giveBackRxSide();
}

bool CrAceC::startDualToneAlertSigGen(CrConErrorC& result)
{
    CrConTimeSlotC target;
    if (!prepareGeneratorSlot(result, alertSigGen, target)) return false;
    if (!myResourcesP->connectDualToneAlertSigGen(target)) {
        aceError("Failed to start DualToneAlertSigGen, Could not connect DSP resource");
        return false;
    }
    myResourcesP->myRxSideTaken = true;
    return true;
}

bool CrAceC::stopDualToneAlertSigGen(CrConErrorC&)
{
    aceRecord(61);
    myResourcesP->disconnectDualToneAlertSigGen();
    releaseGeneratorSlot();
    return true;
}

