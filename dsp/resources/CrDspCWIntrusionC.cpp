// The call-waiting and intrusion mixers: one mix of the other parties'
// speech and the tone per receiving party, each on a conference channel.

#include "CrDspPartyMixers.h"

#include "CrDspConInfo.h"
#include "CrDspDataC.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

namespace {

const unsigned short intrusionMixFunction = 3;

const CrDspToneMixerC::TextsS intrusionTexts = {
    "ResId %3d: Change Call waiting/Intrusion tone", "ResId %3d: Disconnect Call waiting/Intrusion tone",
    "ResId %3d, Call waiting/Intrusion tone disconnect, Channel %2ld"};

}  // namespace

CrDspCWIntrusionC::CrDspCWIntrusionC(CrDspResourceEnumC const& type, CrDspDataC* owner)
    : CrDspToneMixerC(type, owner, intrusionTexts)
{
}

bool CrDspCWIntrusionC::takeChannels(unsigned char count, bool withTone)
{
    // Connected again: the old mixes go first, or their channels and slot
    // would stay taken for good.
    if (getConnected()) disconnect();
    for (unsigned char i = 0; i < count; ++i) {
        if (getOwner()->allocateConferenceChannel(myChannels[i])) continue;
        myChannels[i] = noChannel;
        while (i > 0) giveChannel(--i);
        return false;
    }
    if (!withTone || prepareTonePath()) return true;
    for (unsigned char i = 0; i < count; ++i) giveChannel(i);
    return false;
}

void CrDspCWIntrusionC::giveChannel(unsigned index)
{
    if (myChannels[index] == noChannel) return;
    getOwner()->deallocateConferenceChannel(myChannels[index]);
    myChannels[index] = noChannel;
}

bool CrDspCWIntrusionC::reconnect()
{
    if (!getConnected()) return false;
    DISPLAY("----->");
    DISPLAY("ResId %3d: Call waiting/Intrusion reconnection (%d pty)", getId(), myChannelCount);
    bool result = mySilent || setUpTonePath();
    unsigned mixes = 0;
    for (unsigned j = 0; j < myPartyCount && j < parties; ++j) {
        if (!myReceive[j].isDefined()) continue;
        std::vector<unsigned short> words = {intrusionMixFunction, crDspByteWord(myReceive[j])};
        for (unsigned l = 0; l < myPartyCount && l < parties; ++l)
            if (l != j && myTransmit[l].isDefined()) words.push_back(crDspByteWord(myTransmit[l]));
        if (!mySilent) words.push_back(crDspSlotBase(getVirtualSlot()));
        const unsigned char channel = mixes < parties ? myChannels[mixes] : noChannel;
        ++mixes;
        const bool sent = sendCommandOn(channel, opcodeSetUp, words, {{j, myReceive[j]}});
        DISPLAY("ResId %3d, Call waiting/Intrusion connect, Channel %2ld", getId(), static_cast<long>(channel));
        crDspTraceSlot("ResId %3d,  Out  H8M %01ld.%03ld%s", getId(), myReceive[j]);
        for (unsigned l = 0; l < myPartyCount && l < parties; ++l)
            if (l != j && myTransmit[l].isDefined())
                crDspTraceSlot("ResId %3d,   In H8M %01ld.%03ld%s", getId(), myTransmit[l]);
        if (!mySilent) crDspTraceSlot("ResId %3d, Tone H8M %01ld.%03ld%s", getId(), getVirtualSlot());
        result = result && sent;
    }
    DISPLAY("<-----");
    return result;
}

bool CrDspCWIntrusionC::disconnect()
{
    if (!getConnected()) return true;
    DISPLAY("----->");
    DISPLAY("ResId %3d: Call waiting/Intrusion disconnection (%d pty)", getId(), myChannelCount);
    bool result = true;
    // The release names the last party's receive slot.
    const unsigned entry = myPartyCount > 0 ? myPartyCount - 1u : 0u;
    for (unsigned i = 0; i < myChannelCount && i < parties; ++i) {
        const bool sent = sendCommandOn(myChannels[i], opcodeRelease, {intrusionMixFunction}, {{entry, myReceive[entry]}});
        DISPLAY("ResId %3d, Conference disconnect, Channel %2ld", getId(), static_cast<long>(myChannels[i]));
        giveChannel(i);
        result = result && sent;
    }
    setConnected(false);
    result = releaseTonePath() && result;
    for (unsigned j = 0; j < myPartyCount && j < parties; ++j) {
        myTransmit[j].setUndefined();
        myReceive[j].setUndefined();
    }
    myPartyCount = 0;
    myChannelCount = 0;
    DISPLAY("<-----");
    return result;
}

bool CrDspCWIntrusionC::muteParty(CrConTimeSlotC const&, CrConTimeSlotC const&) { return false; }

bool CrDspCWIntrusionC::unmuteParty(CrConTimeSlotC const&, CrConTimeSlotC const&) { return false; }

void CrDspCWIntrusionC::displayTitle(char const* heading, char const* title) const
{
    sendToDspMon("%s", heading);
    sendToDspMon(title, 1, getId(), getDspId(), getChannel());
}

void CrDspCWIntrusionC::displayParties() const
{
    for (unsigned j = 0; j < myPartyCount && j < parties; ++j)
        sendToDspMon("Party %d Tx-H8M %01d.%03d%s Rx-H8M %01d.%03d%s", j, myTransmit[j].highway(),
                     myTransmit[j].slot(), crDspModeSuffix(myTransmit[j]), myReceive[j].highway(),
                     myReceive[j].slot(), crDspModeSuffix(myReceive[j]));
}

namespace {

const char conferenceTitle[] = "Conference Resource %d, Resource Id %d, DspId %d, Dsp Channel %d";

}  // namespace

CrDspCallWaitingC::CrDspCallWaitingC(CrDspDataC* owner) : CrDspCWIntrusionC(CrDspResourceEnumC::CallWaiting, owner)
{
}

bool CrDspCallWaitingC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspCallWaitingConInfoC*>(conInfo);
    if (record == nullptr || !takeChannels(1, true)) return false;
    myTransmit[0] = record->firstSlot;
    myReceive[1] = record->secondSlot;
    myPartyCount = 2;
    myChannelCount = 1;
    return CrDspResourceC::connect(conInfo);
}

void CrDspCallWaitingC::display() const
{
    if (!getConnected()) return;
    displayTitle("---------------------------------Call Waiting-----------------------------------", conferenceTitle);
    sendToDspMon("Tone-Timeslot %d", getToneSlot().slot());
    displayParties();
}

CrDspIntrusionC::CrDspIntrusionC(CrDspDataC* owner) : CrDspCWIntrusionC(CrDspResourceEnumC::Intrusion, owner) {}

bool CrDspIntrusionC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspIntrusionConInfoC*>(conInfo);
    if (record == nullptr) return false;
    mySilent = record->silent;
    if (!takeChannels(2, !mySilent)) return false;
    CrConTimeSlotC const* slots = record->slots;
    myTransmit[0] = slots[0];
    myTransmit[1] = slots[2];
    myReceive[2] = slots[4];
    if (!mySilent) {
        myReceive[0] = slots[1];
        myTransmit[2] = slots[3];
    }
    myPartyCount = 3;
    myChannelCount = 2;
    return CrDspResourceC::connect(conInfo);
}

void CrDspIntrusionC::display() const
{
    if (!getConnected()) return;
    if (mySilent) {
        displayTitle("------------------------------Silent Intrusion----------------------------------",
                     conferenceTitle);
    } else {
        displayTitle("---------------------------------Intrusion--------------------------------------",
                     conferenceTitle);
        sendToDspMon("Tone-Timeslot %d", getToneSlot().slot());
    }
    displayParties();
}

bool CrDspIntrusionC::replaceTransmit(CrConTimeSlotC const& receive, CrConTimeSlotC const& transmit,
                                      CrConTimeSlotC const& given, char const* headline)
{
    if (!getConnected()) return false;
    unsigned party = 0;
    while (party < myPartyCount && party < parties && myReceive[party] != receive) ++party;
    if (party < myPartyCount && party < parties) {
        myTransmit[party] = transmit;
        DISPLAY("----->");
        DISPLAY(headline, getId());
        crDspTraceOutIn(getId(), receive, given);
        DISPLAY("<-----");
    } else {
        myTransmit[1] = transmit;
    }
    return reconnect();
}

bool CrDspIntrusionC::muteParty(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive)
{
    return replaceTransmit(receive, crDspSilenceSlot(), transmit, "ResId %3d: Mute intrusion party, Channel");
}

bool CrDspIntrusionC::unmuteParty(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive)
{
    return replaceTransmit(receive, transmit, transmit, "ResId %3d: Unmute intrusion party, Channel");
}
