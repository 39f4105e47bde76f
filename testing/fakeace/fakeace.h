#pragma once
// Endpoints that log every call on standard output ("ace <id> <call> ...")
// and do nothing else: link counts with self-deletion at the last unlink,
// the store of at most three back-pointers, peers, and settings a test can
// change per port reference (kind, allow flags, own transmit slot, RTP
// endpoint, operations that fail).

#include "CrAceFactoryC.h"

#include "CrAcsC.h"
#include "SmPortReferenceC.h"

#include <string>

struct FakeAcePortSettingsS {
    CrAcsTypeEnum kind = CrAcsTypeNone;
    bool allowWrite = true;
    bool allowRead = true;
    // Transmits on an H8M slot of its own (taken from the H8M administrator
    // when it runs).
    bool ownTransmitSlot = false;
    bool withRtpAce = false;
    // Names of the calls that fail, blank-separated ("link connectTxTs").
    std::string failing;
    // An ISDN, analog, Vx3, IP media-switch, media-proxy or audio player port
    // gets the real endpoint.
    bool real = false;
    // What getH2MHighwayTimeslot answers: the kind of H2M slot (0 none)
    // and the slot.
    int h2mKind = 0;
    unsigned char h2mHighway = 255;
    unsigned char h2mSlot = 255;
    bool muted = false;
    // A fixed H8M slot of its own (external music), which
    // getH8MHighwayTimeslot answers when defined.
    unsigned char h8mHighway = 255;
    unsigned char h8mSlot = 255;
    // An IP phone that sends and receives DTMF as RFC 2833 telephone events.
    bool telephoneEvents = false;
};

// Settings of the endpoints created from now on for that port.
void fakeace__setPort(unsigned short portRef, FakeAcePortSettingsS const& settings);

class CrAceC;
// Whether that endpoint allows its sides from now on.
void fakeace__allow(CrAceC* ace, bool write, bool read);

// Applies one line "port <pRef> kind=<n> write=<0|1> read=<0|1> own=<0|1>
// rtp=<0|1> real=<0|1> tel=<0|1> fail=<call,call>" (fields may be left out); false for another
// line.
bool fakeace__command(std::string const& line);

// The classes of the endpoint table still faked, each a logging fake; the
// HDLC, music, FSK-sender, analog-modem and DECT endpoints are real.
class FakeAceFactoryC : public CrAceFactoryC {
public:
    CrAceAnalogC* createAnalog(SmPortReferenceC const& portRef) override;
    CrAceAnalogC* createAnalog(SmPortReferenceC const& portRef, SmCountryEnum country) override;
    CrAceIsdnC* createIsdn(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country) override;
    CrAceVx3C* createVx3(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country, bool dectSync,
                         bool second) override;
    CrAceIpPhoneC* createIpPhone(SmPortReferenceC const& portRef, unsigned channel, CrAceProtocolEnum protocol,
                                 SmCountryEnum country) override;
    CrAceIPMediaSwitchC* createIPMediaSwitch(SmPortReferenceC const& portRef, unsigned channel) override;
    CrAceC* createIPMediaProxy(SmPortReferenceC const& portRef, unsigned channel) override;
    CrAceAudioPlayerC* createAudioPlayer(SmPortReferenceC const& portRef, unsigned channel) override;
};
