#include "SwitchingDeviceC.h"

#include "CrAcsTrace.h"
#include "CrConErrorC.h"
#include "HdCmpSwitchingDeviceSynchFacadeC.h"

namespace {

using Facade = HdCmpSwitchingDeviceSynchFacadeC;

// Downstream is direction 0 on the device, upstream 1.
Facade::Dir directionOf(bool upstream) { return Facade::Dir(upstream ? 1 : 0); }

}  // namespace

SwitchingDeviceC::SwitchingDeviceC(unsigned short ownerId, long long device, unsigned char logicalHighway,
                                   unsigned char logicalSlot, bool evenChannel)
    : CrAceDectSwiDeviceC(ownerId),
      myDevice(device),
      myLogicalHighway(logicalHighway),
      myLogicalSlot(logicalSlot),
      myOwnMode(evenChannel ? CrConTimeSlotC::ModeHigh : CrConTimeSlotC::ModeLow)
{
}

SwitchingDeviceC::~SwitchingDeviceC()
{
    if (myUpstreamConnected) disconnect(true);
    if (myDownstreamConnected) disconnect(false);
    myDevice = 0;
}

bool SwitchingDeviceC::connectUpstream(CrConErrorC& error, CrConTimeSlotC const& slot)
{
    if (connect(error, slot, true)) return true;
    cracs__aceError(myOwnerId, "switching device failure, could not connect send channel");
    return false;
}

bool SwitchingDeviceC::connectDownstream(CrConErrorC& error, CrConTimeSlotC const& slot)
{
    if (connect(error, slot, false)) return true;
    cracs__aceError(myOwnerId, "switching device failure, could not connect receive channel");
    return false;
}

bool SwitchingDeviceC::connect(CrConErrorC& error, CrConTimeSlotC const& slot, bool upstream)
{
    if (!Facade::connectOneWay(myDevice, slot.highway(), slot.slot(), myLogicalHighway, myLogicalSlot, slot.nibble(),
                               myOwnMode, directionOf(upstream))) {
        error.setError(CrConErrorC::InternalError);
        return false;
    }
    (upstream ? myUpstreamPeerMode : myDownstreamPeerMode) = slot.nibble();
    (upstream ? myUpstreamConnected : myDownstreamConnected) = true;
    return true;
}

void SwitchingDeviceC::disconnectUpstream()
{
    if (!disconnect(true)) cracs__aceError(myOwnerId, "Disconnect Send Channel failed, could not disconnect one way");
}

void SwitchingDeviceC::disconnectDownstream()
{
    if (!disconnect(false))
        cracs__aceError(myOwnerId, "Disconnect Receive Channel failed, could not disconnect one way");
}

bool SwitchingDeviceC::disconnect(bool upstream)
{
    const bool done = Facade::disconnectOneWay(myDevice, myLogicalHighway, myLogicalSlot,
                                               upstream ? myUpstreamPeerMode : myDownstreamPeerMode, myOwnMode,
                                               directionOf(upstream));
    (upstream ? myUpstreamConnected : myDownstreamConnected) = false;
    return done;
}
