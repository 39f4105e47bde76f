#pragma once
// An n-party conference on one DSP channel: seven party entries, each a
// transmit slot the DSP reads and a receive slot it writes the sum of the
// others into; entry 0 is the conference tone, read from the virtual slot
// its tone path fills.

#include "CrDspToneMixerC.h"

#include <vector>

class CrDspConferenceC : public CrDspToneMixerC {
public:
    static const unsigned char maxParties = 7;

    struct ConferencePartyS {
        bool free;
        CrConTimeSlotC receive;
        CrConTimeSlotC transmit;
    };
    static const ConferencePartyS OurConferencePartyDefaults;

    explicit CrDspConferenceC(CrDspDataC* owner);

    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool disconnect() override;
    bool reconnect() override;
    void display() const override;
    virtual bool muteParty(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive);
    virtual bool unmuteParty(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive);

    bool addToConference(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive);
    bool removeFromConference(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive);

    unsigned char getPartyCount() const { return myPartyCount; }
    ConferencePartyS const& getParty(unsigned index) const { return myParties[index]; }

private:
    // Party set-up of entry i, with 0x2000 on both slot words or only off
    // the DSP's own highways.
    bool sendPartySetUp(unsigned index, bool externalOnly);
    bool sendPartyRelease(unsigned index);
    void traceParty(char const* format, unsigned index) const;
    // Every entry receiving into the slot gets a new transmit slot.
    bool replaceTransmit(CrConTimeSlotC const& receive, CrConTimeSlotC const& transmit);

    unsigned char myPartyCount = 0;
    std::vector<ConferencePartyS> myParties;
};
