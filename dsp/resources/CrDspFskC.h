#pragma once
// The FSK receiver and sender on one H8M slot each; the client gives the
// DSP driver the parameters and the message itself, these only set the
// channels up.

#include "CrDspResourceC.h"

#include "CrConTimeSlotC.h"

class CrDspFSKConInfoC;

// What the two FSK kinds share: their slot and hook state.
class CrDspFskChannelC : public CrDspResourceC {
protected:
    using CrDspResourceC::CrDspResourceC;

    // The slot and hook state of a connect's record; null for another
    // record.
    CrDspFSKConInfoC const* takeSlot(CrDspResourceConInfoC* conInfo);

    CrConTimeSlotC myTimeSlot;
    unsigned myHookState = 0;
};

class CrDspFSKReceiverC : public CrDspFskChannelC {
public:
    explicit CrDspFSKReceiverC(CrDspDataC* owner);

    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool disconnect() override;
    bool reconnect() override;
    void display() const override;
};

class CrDspFSKSenderC : public CrDspFskChannelC {
public:
    explicit CrDspFSKSenderC(CrDspDataC* owner);

    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool disconnect() override;
    bool reconnect() override;
    void display() const override;

private:
    unsigned myFrequency = 0;
    unsigned short myMessageLength = 0;
};
