#pragma once
// A DECT channel's half of its port joined through the board's switching
// device: the port's logical slot in the channel's half (high for an even
// channel, low for an odd one) to a connection slot, per direction.

#include "CrAceDectSwiDeviceC.h"
#include "CrConTimeSlotC.h"

class SwitchingDeviceC : public CrAceDectSwiDeviceC {
public:
    SwitchingDeviceC(unsigned short ownerId, long long device, unsigned char logicalHighway,
                     unsigned char logicalSlot, bool evenChannel);
    // Whatever is still connected is disconnected, without traces.
    ~SwitchingDeviceC() override;

    bool connectUpstream(CrConErrorC& error, CrConTimeSlotC const& slot) override;
    bool connectDownstream(CrConErrorC& error, CrConTimeSlotC const& slot) override;
    void disconnectUpstream() override;
    void disconnectDownstream() override;

private:
    using TransMode = CrConTimeSlotC::TransModeEnum;

    bool connect(CrConErrorC& error, CrConTimeSlotC const& slot, bool upstream);
    bool disconnect(bool upstream);

    long long myDevice;
    unsigned char myLogicalHighway;
    unsigned char myLogicalSlot;
    TransMode myOwnMode;
    TransMode myUpstreamPeerMode = CrConTimeSlotC::ModeNone;
    TransMode myDownstreamPeerMode = CrConTimeSlotC::ModeNone;
};
