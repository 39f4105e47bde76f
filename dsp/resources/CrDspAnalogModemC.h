#pragma once
// The analog modem channel between an H8M input and output slot.

#include "CrDspResourceC.h"

#include "CrConTimeSlotC.h"

class CrDspAnalogModemC : public CrDspResourceC {
public:
    explicit CrDspAnalogModemC(CrDspDataC* owner);

    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool disconnect() override;
    bool reconnect() override;
    void display() const override;

    // Tells the connected modem of a V.42 disconnection.
    bool updateAnalogModemDiscV42();

private:
    CrConTimeSlotC myInputSlot;
    CrConTimeSlotC myOutputSlot;
    bool myIncoming = false;
};
