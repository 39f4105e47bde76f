#pragma once
// Endpoint of the exchange's analog modem port: a DSP modem instead of a
// line. It takes part in two-way connections only and starts the modem
// 1500 ms after the connection, as caller or answerer; it plays no tones
// and has no H2M slot.

#include "CrAceC.h"
#include "oseltimeout.h"

class CrAceAnalogModemC : public CrAceC {
public:
    enum CrAceCallDirectionEnu : unsigned { Outgoing = 0, Incoming = 1, NotSet = 2 };

    explicit CrAceAnalogModemC(SmPortReferenceC const& port);
    ~CrAceAnalogModemC() override;

    bool startTone(CrConErrorC& result, CrToneEnum tone) override;
    bool stopTone(CrConErrorC& result) override;
    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;
    bool connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool disconnectTwoWay(CrConErrorC& result) override;

    // Virtual so that the switching tests' logging stand-in can answer them.
    virtual void setCallDirection(CrAceCallDirectionEnu direction);
    virtual void delayStartModemTmoExpired();
    void cancelDelayStartModemTimer();

protected:
    // For stand-ins that make no port calls.
    using CrAceC::CrAceC;

private:
    CrAceCallDirectionEnu myCallDirection = NotSet;
    OseTmoCancelInfo myDelayTimer{0, 0};
};
