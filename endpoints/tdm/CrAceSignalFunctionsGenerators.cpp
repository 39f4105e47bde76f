// Generators of the endpoint: the FSK modulator toward the port or toward
// the connection, the dual-tone alert signal toward the port, and the
// analog modem between the write and read slots. Toward the port they play
// into the own read slot, from which the port is fed on a switching
// device; without one they play into the endpoint's H2M slot.

#include "CrAceC.h"

#include "CrAceOwnSlots.h"
#include "CrAceHooks.h"
#include "MyAceResourcesC.h"

#include "SmPortInterfaceTypeC.h"

// What a start toward the port says.
struct CrAceC::GeneratorS {
    unsigned record;
    char const* connectionText;
    char const* timeslotText;
    char const* oneWayText;
};

namespace {

const CrAceC::GeneratorS fskModulatorRx{58, "Failed to start Fsk Transmitter Rx, There is still a connection",
                                        "Failed to start Fsk Transmitter Rx, Could not allocate timeslot",
                                        "Failed to start Fsk Transmitter Rx, could not connect one way"};
const CrAceC::GeneratorS alertSigGen{60, "Failed to start DualToneAlertSigGen, There is still a connection",
                                     "Failed to start DualToneAlertSigGen, Could not allocate timeslot",
                                     "Failed to start Dual Tone Alert Sig, could not connect one way"};

}  // namespace

bool CrAceC::prepareGeneratorSlot(CrConErrorC& result, GeneratorS const& generator, CrConTimeSlotC& target,
                                  bool& takenHere)
{
    takenHere = false;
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
    if (resources.mySwitchingDevice != 0 && resources.myOwnReadTs.isDefined()) {
        if (!unswitchOneWay(false)) aceError("could not disconnect one way");
        crace__returnOwnSlot(resources.myOwnReadTs);
    }
    resources.myRxSideTaken = false;
    if (resources.myReadAccessId != 0) crace__hooks().restoreAceReadAccess(resources.myReadPath, this);
}

bool CrAceC::startFskModulatorRx(CrConErrorC& result, SwitchFskModulatorRec* request)
{
    CrConTimeSlotC target;
    bool takenHere = false;
    if (!prepareGeneratorSlot(result, fskModulatorRx, target, takenHere)) return false;
    if (myResourcesP->connectFskModulator(target, request)) {
        myResourcesP->myRxSideTaken = true;
        return true;
    }
    aceError("Failed to start Fsk Transmitter Rx, Could not connect DSP resource");
    if (takenHere) {
        if (!unswitchOneWay(false)) aceError("could not disconnect one way");
        crace__returnOwnSlot(myResourcesP->myOwnReadTs);
    }
    return false;
}

bool CrAceC::startFskModulatorTx(CrConErrorC& result, SwitchFskModulatorRec* request)
{
    aceRecord(58);
    MyAceResourcesC& resources = *myResourcesP;
    const bool onDevice = resources.mySwitchingDevice != 0;
    bool takenHere = false;
    CrConTimeSlotC target = resources.myWriteTs;
    if (onDevice) {
        if (resources.myWriteTs.isDefined()) {
            aceError("Failed to start Fsk Transmitter Tx, There is still a connection");
            return false;
        }
        // A slot held already carries the modulator as well.
        if (!resources.myOwnWriteTs.isDefined()) {
            if (!crace__takeOwnSlot(result, resources.myOwnWriteTs)) {
                aceError("Failed to start Fsk Transmitter Tx, Could not allocate timeslot");
                return false;
            }
            takenHere = true;
        }
        target = resources.myOwnWriteTs;
    } else if (!target.isDefined()) {
        aceError("Failed to start Fsk Transmitter Tx, There is no write ts");
        return false;
    }
    if (resources.connectFskModulator(target, request)) {
        resources.myTxSideTaken = true;
        return true;
    }
    aceError("Failed to start Fsk Transmitter, Could not connect DSP resource");
    if (takenHere) crace__returnOwnSlot(resources.myOwnWriteTs);
    return false;
}

bool CrAceC::stopFskModulator(CrConErrorC&)
{
    aceRecord(59);
    myResourcesP->disconnectFskModulator();
    myResourcesP->myTxSideTaken = false;
    releaseGeneratorSlot();
    return true;
}

bool CrAceC::startDualToneAlertSigGen(CrConErrorC& result)
{
    CrConTimeSlotC target;
    bool takenHere = false;
    if (!prepareGeneratorSlot(result, alertSigGen, target, takenHere)) return false;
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

bool CrAceC::modemFailed(CrConErrorC& result, CrConErrorC::SwitchingError error) const
{
    result.setError(error);
    result.setPortType(SmPortInterfaceTypeC(SmPortInterfaceTypeC::AnalogModem));
    return false;
}

bool CrAceC::startAnalogModem(CrConErrorC& result, bool mode)
{
    aceRecord(66);
    if (myResourcesP->connectAnalogModem(mode)) return true;
    aceError("Failed to start Analog Modem, Could not connect DSP resource");
    return modemFailed(result, CrConErrorC::FeatureStartFailed);
}

bool CrAceC::stopAnalogModem(CrConErrorC& result)
{
    aceRecord(67);
    return myResourcesP->disconnectAnalogModem() || modemFailed(result, CrConErrorC::FeatureStopFailed);
}

bool CrAceC::analogModemUpdateDisconnectV42(CrConErrorC& result)
{
    return myResourcesP->analogModemUpdateDisconnectV42() || modemFailed(result, CrConErrorC::FeatureDisconnectFailed);
}
