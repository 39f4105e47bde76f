#include "CrDspConferenceC.h"

#include "CrDspConInfo.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

namespace {

const unsigned short partyFunction = 4;

const CrDspToneMixerC::TextsS conferenceTexts = {
    "ResId %3d: Change conference tone", "ResId %3d: Disconnect conference tone",
    "ResId %3d, Conference tone disconnect, Channel %2ld"};

const char partyLine[] = "ResId %3d, Party %d, O/I H8M %01ld.%03ld%s/H8M %01ld.%03ld%s";

}  // namespace

const CrDspConferenceC::ConferencePartyS CrDspConferenceC::OurConferencePartyDefaults = {true, CrConTimeSlotC(),
                                                                                         CrConTimeSlotC()};

CrDspConferenceC::CrDspConferenceC(CrDspDataC* owner)
    : CrDspToneMixerC(CrDspResourceEnumC::Conference, owner, conferenceTexts), myParties(maxParties, OurConferencePartyDefaults)
{
}

bool CrDspConferenceC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspConferenceConInfoC*>(conInfo);
    if (record == nullptr || !prepareTonePath()) return false;
    myParties[0] = {false, CrConTimeSlotC(5, 0), getVirtualSlot()};
    myParties[1] = {false, record->slots[1], record->slots[0]};
    myParties[2] = {false, record->slots[3], record->slots[2]};
    myPartyCount = 3;
    return CrDspResourceC::connect(conInfo);
}

bool CrDspConferenceC::sendPartySetUp(unsigned index, bool externalOnly)
{
    ConferencePartyS const& party = myParties[index];
    auto word = externalOnly ? crDspExternalByteWord : crDspByteWord;
    return sendCommandOn(getChannel(), opcodeSetUp,
                         {partyFunction, static_cast<unsigned short>(index), word(party.receive), word(party.transmit)},
                         {{index, party.receive}});
}

bool CrDspConferenceC::sendPartyRelease(unsigned index)
{
    return sendCommandOn(getChannel(), opcodeRelease, {partyFunction, static_cast<unsigned short>(index)},
                         {{index, myParties[index].receive}});
}

void CrDspConferenceC::traceParty(char const* format, unsigned index) const
{
    ConferencePartyS const& party = myParties[index];
    DISPLAY(format, getId(), index, static_cast<long>(party.receive.highway()), static_cast<long>(party.receive.slot()),
            crDspModeSuffix(party.receive), static_cast<long>(party.transmit.highway()),
            static_cast<long>(party.transmit.slot()), crDspModeSuffix(party.transmit));
}

bool CrDspConferenceC::reconnect()
{
    if (!getConnected()) return false;
    DISPLAY("----->");
    DISPLAY("ResId %3d, Conference connect (%d pty), Channel %2ld", getId(), myPartyCount,
            static_cast<long>(getChannel()));
    bool result = setUpTonePath();
    for (unsigned i = 0; i < maxParties; ++i) {
        if (myParties[i].free) continue;
        const bool sent = sendPartySetUp(i, true);
        traceParty(i == 0 ? "ResId %3d, Add party %d, O/I H8M %01ld.%03ld%s/H8M %01ld.%03ld%s (Conference tone)"
                          : "ResId %3d, Add party %d, O/I H8M %01ld.%03ld%s/H8M %01ld.%03ld%s",
                   i);
        result = result && sent;
    }
    DISPLAY("<-----");
    return result;
}

bool CrDspConferenceC::disconnect()
{
    if (!getConnected()) return true;
    DISPLAY("----->");
    DISPLAY("ResId %3d: Conference disconnection (%d pty), Channel %2ld", getId(), myPartyCount,
            static_cast<long>(getChannel()));
    bool result = true;
    for (unsigned i = 0; i < maxParties; ++i) {
        if (myParties[i].free) continue;
        const bool sent = sendPartyRelease(i);
        traceParty("ResId %3d, Remove Party %d, O/I H8M %01ld.%03ld%s/H8M %01ld.%03ld%s", i);
        --myPartyCount;
        myParties[i] = OurConferencePartyDefaults;
        result = result && sent;
    }
    result = releaseTonePath() && result;
    myPartyCount = 0;
    // Nothing is left to change until the next connect.
    setConnected(false);
    DISPLAY("<-----");
    return result;
}

bool CrDspConferenceC::addToConference(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive)
{
    if (!getConnected()) return true;
    DISPLAY("----->");
    DISPLAY("ResId %3d: Add party, Conference channel %2ld", getId(), static_cast<long>(getChannel()));
    unsigned index = 0;
    while (index < maxParties && !myParties[index].free) ++index;
    // A repeated connect leaves parties behind its count: no entry may be
    // free even with six parties or fewer.
    if (myPartyCount >= maxParties || index == maxParties) {
        DISPLAY("<-----");
        return false;
    }
    myParties[index] = {false, receive, transmit};
    const bool sent = sendPartySetUp(index, false);
    if (sent) {
        ++myPartyCount;
        traceParty(partyLine, index);
    }
    DISPLAY("<-----");
    return sent;
}

bool CrDspConferenceC::removeFromConference(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive)
{
    if (!getConnected()) return false;
    DISPLAY("----->");
    DISPLAY("ResId %3d: Remove party, Channel", getId());
    unsigned index = 0;
    while (index < maxParties &&
           (myParties[index].free || myParties[index].transmit != transmit || myParties[index].receive != receive))
        ++index;
    if (index == maxParties) {
        DISPLAY("<-----");
        return false;
    }
    const bool sent = sendPartyRelease(index);
    if (sent) {
        traceParty(partyLine, index);
        --myPartyCount;
        myParties[index] = OurConferencePartyDefaults;
    }
    DISPLAY("<-----");
    return sent;
}

bool CrDspConferenceC::replaceTransmit(CrConTimeSlotC const& receive, CrConTimeSlotC const& transmit)
{
    bool result = false;
    for (unsigned i = 0; i < maxParties; ++i) {
        ConferencePartyS& party = myParties[i];
        if (party.free || party.receive != receive) continue;
        party.transmit = transmit;
        traceParty(partyLine, i);
        const bool released = sendPartyRelease(i);
        const bool setUp = sendPartySetUp(i, false);
        result = released && setUp;
    }
    return result;
}

bool CrDspConferenceC::muteParty(CrConTimeSlotC const&, CrConTimeSlotC const& receive)
{
    if (!getConnected()) return false;
    DISPLAY("----->");
    DISPLAY("ResId %3d: Mute conference party, Channel", getId());
    const bool result = replaceTransmit(receive, crDspSilenceSlot());
    DISPLAY("<-----");
    return result;
}

bool CrDspConferenceC::unmuteParty(CrConTimeSlotC const& transmit, CrConTimeSlotC const& receive)
{
    if (!getConnected()) return false;
    DISPLAY("----->");
    const bool result = replaceTransmit(receive, transmit);
    DISPLAY("<-----");
    return result;
}

void CrDspConferenceC::display() const
{
    if (!getConnected()) return;
    sendToDspMon("---------------------------------Conference-------------------------------------");
    sendToDspMon("Conference Resource %d, Resource Id %d, DspId %d, Dsp Channel %d", 1, getId(), getDspId(),
                 getChannel());
    sendToDspMon("Tone-Timeslot %d", getToneSlot().slot());
    for (unsigned i = 0; i < maxParties; ++i) {
        ConferencePartyS const& party = myParties[i];
        if (party.free) continue;
        sendToDspMon("Party %d Tx-H8M %01d.%03d%s Rx-H8M %01d.%03d%s", i, party.transmit.highway(),
                     party.transmit.slot(), crDspModeSuffix(party.transmit), party.receive.highway(),
                     party.receive.slot(), crDspModeSuffix(party.receive));
    }
}
