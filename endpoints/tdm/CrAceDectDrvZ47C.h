#pragma once
// The DECT driver of this exchange. A connection slot that is itself an
// ADPCM half (a DECT-to-DECT path) is switched straight to the port; an
// 8-bit PCM slot gets a conversion channel (one H8M slot: the handset's
// speech in its low half, what it hears in its high half) and the DSP's
// conversion between the channel's halves and the PCM slots.

#include "CrAceDectDrvC.h"

class CrAceDectDrvZ47C : public CrAceDectDrvC {
public:
    explicit CrAceDectDrvZ47C(CrAceDectC* ace);
    ~CrAceDectDrvZ47C() override;

    bool setRxTimeslot(CrConErrorC& error, CrConTimeSlotC const& slot) override;
    bool setTxTimeslot(CrConErrorC& error, CrConTimeSlotC const& slot) override;
    CrConTimeSlotC getPcmWriteTimeslot() const override { return myDsp.getPcmWriteTimeslot(); }
    CrConTimeSlotC getPcmReadTimeslot() const override { return myDsp.getPcmReadTimeslot(); }
    bool resetRxTimeslot(CrConErrorC& error) override;
    bool resetTxTimeslot(CrConErrorC& error) override;
    bool setPortandChannel(SmPortReferenceC const& port, unsigned short channel) override;
    bool resetPortandChannel() override;
    bool set2ndPortandChannel(SmPortReferenceC const& port, unsigned short channel) override;
    bool reset2ndPortandChannel() override;
    bool switchPort() override;
    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;
    void display() const override;

    // The conversion channel's halves: undefined while none is held.
    CrConTimeSlotC conversionDownlink() const { return myConvHigh; }
    CrConTimeSlotC conversionUplink() const { return myConvLow; }

private:
    bool setTimeslot(CrConErrorC& error, CrConTimeSlotC const& slot, bool transmit);
    bool allocConvChannel(CrConErrorC& error);
    bool deallocConvChannel();
    bool setAdpcmRx(CrConTimeSlotC const& slot);
    void resetAdpcmRx();
    bool setAdpcmTx(CrConTimeSlotC const& slot);
    void resetAdpcmTx();
    bool handoverState() const { return myState == 2 || myState == 3; }
    void releaseWhenIdle(CrConErrorC& error);
    void releaseIfIdle();

    bool mySendConnected = false;
    bool myReceiveConnected = false;
    // The conversion channel: one H8M slot taken from the administrator.
    CrConTimeSlotC myConvHigh;
    CrConTimeSlotC myConvLow;
};
