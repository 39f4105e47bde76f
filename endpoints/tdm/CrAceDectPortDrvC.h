#pragma once
// One B channel of a DECT base-station port joined to a DECT endpoint's
// speech slots. The port carries two channels as 4-bit ADPCM in the halves
// of one H2M slot (an even channel in the high half, an odd one in the low
// half); the driver takes that slot, joins the port pair to it both ways and
// switches its channel's half one way towards the read slot (what the
// handset hears) and one way into the write slot (what it says).

#include "CrConTimeSlotC.h"
#include "SmPortReferenceC.h"

#include <string>

class CrAceDectC;
class CrAceDectSwiDeviceC;
class CrConErrorC;

class CrAceDectPortDrvC {
public:
    static constexpr unsigned short NoChannel = 255;

    CrAceDectPortDrvC() = default;
    ~CrAceDectPortDrvC();
    CrAceDectPortDrvC(CrAceDectPortDrvC const&) = delete;
    CrAceDectPortDrvC& operator=(CrAceDectPortDrvC const&) = delete;

    void setAce(CrAceDectC* ace);

    bool setPortandChannel(SmPortReferenceC const& port, unsigned short channel);
    void resetPortandChannel();

    // Errors stay local; only the result tells.
    bool setReadTimeslot(CrConTimeSlotC const& slot);
    bool setWriteTimeslot(CrConTimeSlotC const& slot);
    bool resetReadTimeslot() { return setReadTimeslot(CrConTimeSlotC()); }
    bool resetWriteTimeslot() { return setWriteTimeslot(CrConTimeSlotC()); }
    CrConTimeSlotC getReadTimeslot() const { return myReadTimeslot; }
    CrConTimeSlotC getWriteTimeslot() const { return myWriteTimeslot; }

    bool connectReceiveChannel(CrConErrorC& error);
    bool connectSendChannel(CrConErrorC& error);
    bool disconnectReceiveChannel(CrConErrorC& error);
    bool disconnectSendChannel(CrConErrorC& error);

    bool isPortDefined() const { return mySwitchingDevice != nullptr; }
    bool isReceivePartActive() const;
    bool isSendPartActive() const;

    // 0 without channel, 3 for an even channel, 4 for an odd one.
    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const;
    void display() const;

    SmPortReferenceC getPortRef() const { return myPortRef; }
    unsigned short getChannel() const { return myChannel; }

private:
    unsigned short objId() const;
    void note(std::string const& text) const;
    void error(std::string const& text) const;
    // A failed assignment gives back what it took.
    bool assignFailed(unsigned short absolute, char const* text);

    CrConTimeSlotC myReadTimeslot;
    CrConTimeSlotC myWriteTimeslot;
    SmPortReferenceC myPortRef;
    unsigned short myChannel = NoChannel;
    CrAceDectSwiDeviceC* mySwitchingDevice = nullptr;
    long long myPortDevice = 0;
    unsigned char myChannelPair = 0;
    unsigned char myH2MTimeslot = 255;
    unsigned char myH2MHighway = 255;
    unsigned char myLogicalHighway = 255;
    unsigned char myLogicalTimeslot = 255;
    CrAceDectC* myAce = nullptr;
};

// A slot as the DECT dump lines write it: highway, ".", slot and the mode's
// letter (I, L, H, B).
std::string crace__dectSlotText(CrConTimeSlotC const& slot);
