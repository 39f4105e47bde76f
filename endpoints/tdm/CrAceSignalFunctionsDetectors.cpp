// Detectors on the port's voice: dial tone, congestion tone and dual tone
// (FSK data in CrAceSignalFunctionsFsk.cpp). On a switching device the
// port is switched onto a listen slot (the write slot, else the own write slot); without one the detector
// listens on the endpoint's H2M slot.

#include "CrAceSignalFunctions.h"

#include "CrAceOwnSlots.h"
#include "MyAceResourcesC.h"

namespace {

const CrAceC::DetectorS dialToneDetector{
    46, "Failed to start Dial Tone receiver, Could not allocate timeslot",
    "Failed to start Dial Tone receiver, could not connect switching device",
    "Failed to start Dial Tone receiver, could not connect DSP resource", false};
const CrAceC::DetectorS congestionToneDetector{
    62, "Failed to start Congestion Tone Det, Could not allocate timeslot",
    "Failed to start Congestion Tone DetCould not connect switching device",
    "Failed to start Congestion Tone Det, Could not connect DSP resource", true};
const CrAceC::DetectorS dualToneReceiver{64, "Failed to start Dual Tone Receiver, Could not allocate timeslot",
                                         "Failed to start Dual Tone Receiver, Could not connect switching device",
                                         "Failed to start Dual Tone Receiver, Could not connect DSP resource", false};

}  // namespace

bool CrAceC::startDetector(CrConErrorC& result, bool useOwnWriteSlot, DetectorS const& detector,
                           std::function<bool(CrConTimeSlotC const&)> const& connect)
{
    aceRecord(detector.record);
    MyAceResourcesC& resources = *myResourcesP;
    const bool onDevice = resources.mySwitchingDevice != 0;
    bool takenHere = false;
    CrConTimeSlotC listen(myH2MHw, myH2MTs);
    // A slot this start took goes back at once; one held already (undone
    // by some kinds only) stays while another function listens there.
    auto undoSlot = [&](bool unswitch) {
        if (takenHere) {
            const bool parted = !unswitch || unswitchOneWay(true);
            crace__returnOwnSlot(resources.myOwnWriteTs);
            return parted;
        }
        if (detector.undoOnlyOwnSlotTaken || !resources.myOwnWriteTs.isDefined()) return true;
        return leaveOwnSlot(true, unswitch);
    };
    if (onDevice) {
        if (resources.myWriteTs.isDefined() && !useOwnWriteSlot) {
            listen = resources.myWriteTs;
        } else {
            if (!resources.myOwnWriteTs.isDefined()) {
                if (!crace__takeOwnSlot(result, resources.myOwnWriteTs)) {
                    aceError(detector.timeslotText);
                    return false;
                }
                takenHere = true;
            }
            listen = resources.myOwnWriteTs;
        }
        if (!switchOneWay(listen, true)) {
            aceError(detector.deviceText);
            undoSlot(false);
            return false;
        }
    }
    if (connect(listen)) return true;
    aceError(detector.dspText);
    if (onDevice && !undoSlot(true)) aceError("Failed to disconnect switching device");
    return false;
}

bool CrAceC::releaseListenSlot(char const* failureText)
{
    if (!myResourcesP->myOwnWriteTs.isDefined() || leaveOwnSlot(true, true)) return true;
    aceError(failureText);
    return false;
}

bool CrAceC::startDialToneDetector(CrConErrorC& result, unsigned short param, unsigned ownerProcess,
                                   bool useOwnWriteSlot)
{
    return startDetector(result, useOwnWriteSlot, dialToneDetector, [&](CrConTimeSlotC const& slot) {
        return myResourcesP->connectDialToneDetector(slot, param, ownerProcess);
    });
}

void CrAceC::stopDialToneDetector()
{
    aceRecord(47);
    myResourcesP->disconnectDialToneDetector();
    releaseListenSlot("Failed to deallocate a Dial Tone receiver, could not disconnect one way");
}

bool CrAceC::startCongestionToneDetector(CrConErrorC& result, bool busyTone, bool highLevel, bool useOwnWriteSlot)
{
    return startDetector(result, useOwnWriteSlot, congestionToneDetector, [&](CrConTimeSlotC const& slot) {
        return myResourcesP->connectCongestionToneDetector(slot, busyTone, highLevel);
    });
}

bool CrAceC::stopCongestionToneDetector(CrConErrorC&)
{
    aceRecord(63);
    myResourcesP->disconnectCongestionToneDetector();
    releaseListenSlot("Failed to disconnect switching device");
    return true;
}

bool CrAceC::startDualToneReceiver(CrConErrorC& result, unsigned ownerProcess, bool useOwnWriteSlot)
{
    return startDetector(result, useOwnWriteSlot, dualToneReceiver, [&](CrConTimeSlotC const& slot) {
        return myResourcesP->connectDualToneReceiver(slot, ownerProcess);
    });
}

bool CrAceC::stopDualToneReceiver(CrConErrorC&)
{
    aceRecord(65);
    myResourcesP->disconnectDualToneReceiver();
    releaseListenSlot("Failed to disconnect switching device");
    return true;
}
