#pragma once
// The party mixers on conference channels of a DSP: up to three parties,
// each a transmit slot the DSP reads and a receive slot it writes a mix
// into. The call-waiting and intrusion mixers add a tone to every mix
// through the tone path; the audio mixer sums two inputs into one output.

#include "CrDspToneMixerC.h"

class CrDspCWIntrusionC : public CrDspToneMixerC {
public:
    static const unsigned char parties = 3;
    static const unsigned char noChannel = 255;

    bool disconnect() override;
    bool reconnect() override;
    void display() const override {}
    virtual bool muteParty(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive);
    virtual bool unmuteParty(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive);

    CrConTimeSlotC const& getTransmit(unsigned party) const { return myTransmit[party]; }
    CrConTimeSlotC const& getReceive(unsigned party) const { return myReceive[party]; }
    unsigned char getConferenceChannel(unsigned index) const { return myChannels[index]; }
    unsigned char getChannelCount() const { return myChannelCount; }

protected:
    CrDspCWIntrusionC(CrDspResourceEnumC const& type, CrDspDataC* owner);

    // Takes count conference channels, and with tone the tone path's
    // virtual slot; what it took goes back when any is refused. A mixer
    // still connected is disconnected first.
    bool takeChannels(unsigned char count, bool withTone);
    void giveChannel(unsigned index);
    // The "Party" lines of the monitor.
    void displayParties() const;
    void displayTitle(char const* heading, char const* title) const;

    CrConTimeSlotC myTransmit[parties];
    CrConTimeSlotC myReceive[parties];
    unsigned char myChannels[parties] = {noChannel, noChannel, noChannel};
    unsigned char myPartyCount = 0;
    unsigned char myChannelCount = 0;
    bool mySilent = false;
};

class CrDspCallWaitingC : public CrDspCWIntrusionC {
public:
    explicit CrDspCallWaitingC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;
    void display() const override;
};

class CrDspIntrusionC : public CrDspCWIntrusionC {
public:
    explicit CrDspIntrusionC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;
    void display() const override;
    bool muteParty(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive) override;
    bool unmuteParty(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive) override;

    bool getSilent() const { return mySilent; }

private:
    // The party receiving into the slot (else party 1) gets a new input;
    // every mix goes again.
    bool replaceTransmit(CrConTimeSlotC const& receive, CrConTimeSlotC const& transmit,
                         CrConTimeSlotC const& given, char const* headline);
};

class CrDspAudioMixerC : public CrDspCWIntrusionC {
public:
    explicit CrDspAudioMixerC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool reconnect() override;
    bool disconnect() override;
    void display() const override;
    // Freed alone, whatever its tone path holds.
    CrDspResourceIdC* hiddenPartner() override { return nullptr; }
};
