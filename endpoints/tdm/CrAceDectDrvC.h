#pragma once
// The speech switching of one DECT endpoint: two base-station port drivers
// (the active one and, during a handover, a second one) and the DSP part
// that converts between the handset's ADPCM and PCM connection slots.
// State 0 no B channel, 1 one, 2 a second assigned, 3 switched to it.

#include "CrAceDectDspC.h"
#include "CrAceDectPortDrvC.h"
#include "CrAcsC.h"

class CrAceDectC;
class CrConErrorC;

class CrAceDectDrvC {
public:
    explicit CrAceDectDrvC(CrAceDectC* ace);
    virtual ~CrAceDectDrvC() = default;
    CrAceDectDrvC(CrAceDectDrvC const&) = delete;
    CrAceDectDrvC& operator=(CrAceDectDrvC const&) = delete;

    virtual bool setRxTimeslot(CrConErrorC& error, CrConTimeSlotC const& slot) = 0;
    virtual bool setTxTimeslot(CrConErrorC& error, CrConTimeSlotC const& slot) = 0;
    virtual CrConTimeSlotC getPcmWriteTimeslot() const = 0;
    virtual CrConTimeSlotC getPcmReadTimeslot() const = 0;
    virtual bool resetRxTimeslot(CrConErrorC& error) = 0;
    virtual bool resetTxTimeslot(CrConErrorC& error) = 0;
    virtual bool setPortandChannel(SmPortReferenceC const& port, unsigned short channel) = 0;
    virtual bool resetPortandChannel() = 0;
    virtual bool set2ndPortandChannel(SmPortReferenceC const& port, unsigned short channel) = 0;
    virtual bool reset2ndPortandChannel() = 0;
    virtual bool switchPort() = 0;
    virtual int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const = 0;
    virtual void display() const = 0;

    void setPartnerType(CrAcsTypeEnum type) { myPartnerType = type; }
    bool dectMute() { return myDsp.dectMute(); }

    unsigned state() const { return myState; }
    CrAceDectPortDrvC const& activePort() const { return myPorts[myActive]; }
    CrAceDectPortDrvC const& secondPort() const { return myPorts[mySecond]; }

protected:
    CrAceDectPortDrvC& active() { return myPorts[myActive]; }
    CrAceDectPortDrvC& second() { return myPorts[mySecond]; }
    // The handover operations act in state 0 too, after reporting it.
    void reportIfUnassigned(char const* text) const;

    unsigned myState = 0;
    CrAcsTypeEnum myPartnerType = CrAcsTypeNone;
    unsigned char myActive = 0;
    unsigned char mySecond = 1;
    CrAceDectPortDrvC myPorts[2];
    CrAceDectC* myAce;
    CrAceDectDspC myDsp;
};
