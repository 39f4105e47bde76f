// FSK data: the demodulator listens to the port's voice like the other
// detectors; the modulator plays toward the port like the alert signal, or
// into the connection (the FSK sender's direction).

#include "CrAceSignalFunctions.h"

#include "CrAceOwnSlots.h"
#include "MyAceResourcesC.h"

namespace {

const CrAceC::DetectorS fskDemodulator{56, "Failed to start Fsk demodulator, Could not allocate timeslot",
                                       "Failed to start Fsk demodulator, Could not connect switching device",
                                       "Failed to start Fsk Receiver, Could not connect DSP resource", true};
const CrAceC::GeneratorS fskModulatorRx{58, "Failed to start Fsk Transmitter Rx, There is still a connection",
                                        "Failed to start Fsk Transmitter Rx, Could not allocate timeslot",
                                        "Failed to start Fsk Transmitter Rx, could not connect one way"};

}  // namespace

bool CrAceC::startFskDemodulator(CrConErrorC& result, unsigned ownerProcess, CrDspFskHookStateEnum hookState,
                                 bool useOwnWriteSlot)
{
    return startDetector(result, useOwnWriteSlot, fskDemodulator, [&](CrConTimeSlotC const& slot) {
        return myResourcesP->connectFskDemodulator(slot, ownerProcess, hookState);
    });
}

bool CrAceC::stopFskDemodulator(CrConErrorC&)
{
    aceRecord(57);
    myResourcesP->disconnectFskDemodulator();
    releaseListenSlot("Failed to disconnect switching device");
    return true;
}

bool CrAceC::startFskModulatorRx(CrConErrorC& result, SwitchFskModulatorRec* request)
{
    CrConTimeSlotC target;
    if (!prepareGeneratorSlot(result, fskModulatorRx, target)) return false;
    if (myResourcesP->connectFskModulator(target, request)) {
        myResourcesP->myRxSideTaken = true;
        return true;
    }
    aceError("Failed to start Fsk Transmitter Rx, Could not connect DSP resource");
    if (!leaveOwnSlot(false, true)) aceError("could not disconnect one way");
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
