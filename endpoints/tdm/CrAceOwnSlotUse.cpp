// The own slots are shared by the endpoint's functions on its port: the
// own write slot by those that listen to what the port says, the own read
// slot by those that play toward it (and the DTMF transmitter, which holds
// it between its signs). Whatever the order they stop in, only the last
// one parts the port from the slot and gives the slot back.

#include "CrAceC.h"

#include "CrAceOwnSlots.h"
#include "MyAceResourcesC.h"

CrAceC::OwnSlotUseE CrAceC::ownSlotUse(bool transmit) const
{
    MyAceResourcesC const& res = *myResourcesP;
    if (transmit) {
        const bool listening = res.dtmfReceiverConnected() || res.myDialToneDetector.isValid() ||
                               res.myFskDemodulator.isValid() || res.myCongestionToneDetector.isValid() ||
                               res.myDualToneReceiver.isValid() || myMfReceiverActive;
        return listening ? OwnSlotSwitched : OwnSlotFree;
    }
    const bool holdsTransmitter = res.myDtmfTransmitter.isValid();
    if ((holdsTransmitter && myTransmitDtmfActive) || res.myFskModulator.isValid() ||
        res.myDualToneAlertSigGen.isValid() || myMfToneActive)
        return OwnSlotSwitched;
    return holdsTransmitter ? OwnSlotHeld : OwnSlotFree;
}

bool CrAceC::leaveOwnSlot(bool transmit, bool unswitch)
{
    MyAceResourcesC& res = *myResourcesP;
    if (res.mySwitchingDevice == 0) return true;
    const OwnSlotUseE use = ownSlotUse(transmit);
    const bool parted = !unswitch || use == OwnSlotSwitched || unswitchOneWay(transmit);
    if (use == OwnSlotFree) crace__returnOwnSlot(transmit ? res.myOwnWriteTs : res.myOwnReadTs);
    return parted;
}
