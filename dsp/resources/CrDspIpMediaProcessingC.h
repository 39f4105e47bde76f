#pragma once
// What the RTP and T.38 channels share: the slot the DSP reads and the one
// it writes, the endpoint they serve (port reference and B channel) and the
// process that gets their events. IP addresses and ports never reach the
// DSP: the requester learns the DSP, slot and channel and tells the IP side.

#include "CrDspResourceC.h"

#include "CrConTimeSlotC.h"
#include "SmPortReferenceC.h"

class CrDspIpMediaProcessingC : public CrDspResourceC {
public:
    bool connect(CrDspResourceConInfoC* conInfo) override = 0;
    bool disconnect() override = 0;
    bool reconnect() override = 0;
    void display() const override = 0;

    // The location of the resource's DSP.
    unsigned short getSlotId() const;
    SmPortReferenceC getPortRef() const { return myPortRef; }
    unsigned short getBChannel() const { return myBChannel; }
    unsigned getProcessId() const { return myProcessId; }
    unsigned getSignalId1() const { return mySignalId1; }
    unsigned getSignalId2() const { return mySignalId2; }

protected:
    CrDspIpMediaProcessingC(CrDspResourceEnumC const& type, CrDspDataC* owner);

    // The release of the function (with the output slot's entry when
    // asked), traced with line (id, channel); the slots are forgotten.
    bool release(unsigned short function, bool withSlot, char const* line);
    // "ResId %3d,   PCM O/I H8M h.sss<m>/H8M h.sss<m>".
    void tracePcmOutIn() const;
    // The monitor lines of a connected channel; false when not connected.
    bool displayChannel(char const* heading) const;

    CrConTimeSlotC myOutputSlot;  // the DSP writes it
    CrConTimeSlotC myInputSlot;   // the DSP reads it
    SmPortReferenceC myPortRef;
    unsigned short myBChannel = 0;
    unsigned myProcessId = 0;
    unsigned mySignalId1 = 0;
    unsigned mySignalId2 = 0;
};
