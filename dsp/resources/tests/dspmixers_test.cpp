// The conference, the party mixers, DECT processing and the simple connects
// on a DSP's data in the test's own thread: the command words the driver
// decodes for each operation, the conference channels and virtual slots they
// take and give back, and the shared registered counts of the party mixers.

#include "CrDspConInfo.h"
#include "CrDspConferenceC.h"
#include "CrDspDectProcessingC.h"
#include "CrDspPartyMixers.h"
#include "CrDspSimpleConnectC.h"

#include "support/dspDataTest.h"

#include <cstdio>
#include <functional>

namespace dspmixers_test {

using K = CrDspResourceEnumC;

CrConTimeSlotC slotOf(unsigned char highway, unsigned char slot, unsigned mode = 3)
{
    CrConTimeSlotC result(highway, slot);
    result.setNibble(CrConTimeSlotC::TransModeEnum(mode));
    return result;
}

std::string wordsOf(const DspPeerCommandS& command) { return dspdatatest__words(command); }

std::string padded(unsigned id)
{
    char text[16];
    snprintf(text, sizeof text, "%3u", id);
    return text;
}

class DspMixersTest : public DspDataTest {
protected:
    void SetUp() override
    {
        DspDataTest::SetUp();
        fresh();
    }
    void TearDown() override
    {
        CrDspDectProcessingC::setSoftMute(true);
        CrDspDectProcessingC::setLineEchoCanceller(true);
        DspDataTest::TearDown();
    }

    // A DSP with 8 DECT channels, 16 simple connects, 8 party mixers and 4
    // conferences; commands count from here.
    void fresh()
    {
        data_->removeResources();
        data_.reset(new CrDspDataC(dspTestHandle));
        DspReloadCodeRec load{};
        load.functionCounts[0] = 8;
        data_->updateDspResources(&load);
        registerWith({{42, 8}, {48, 16}, {52, 8}, {54, 4}});
        mark();
    }
    void mark()
    {
        acknowledgeAll();
        from_ = driver_.commands().size();
    }
    // The commands since the mark.
    std::vector<std::string> sent()
    {
        acknowledgeAll();
        std::vector<std::string> words;
        const std::vector<DspPeerCommandS> commands = driver_.commands();
        for (size_t i = from_; i < commands.size(); ++i) words.push_back(wordsOf(commands[i]));
        return words;
    }
    // The resource of the kind on DSP channel index (those before it stay
    // allocated).
    template <typename T>
    T* take(K::Values kind, unsigned index = 0)
    {
        CrDspResourceC* resource = nullptr;
        for (unsigned i = 0; i <= index; ++i) resource = data_->allocateResource(kind);
        return dynamic_cast<T*>(resource);
    }
    void takeVirtualSlots(unsigned count)
    {
        unsigned char slot = 0;
        for (unsigned i = 0; i < count; ++i) data_->allocateVirtualTs(slot);
    }
    void takeConferenceChannels(unsigned count)
    {
        unsigned char channel = 0;
        for (unsigned i = 0; i < count; ++i) data_->allocateConferenceChannel(channel);
    }
    unsigned char nextVirtualSlot()
    {
        unsigned char slot = 255;
        data_->allocateVirtualTs(slot);
        return slot;
    }
    unsigned char nextConferenceChannel()
    {
        unsigned char channel = 255;
        data_->allocateConferenceChannel(channel);
        return channel;
    }

    CrDspConferenceC* connectedConference()
    {
        auto* conference = take<CrDspConferenceC>(K::Conference, 3);
        CrDspConferenceConInfoC record;
        record.slots[0] = slotOf(1, 10);
        record.slots[1] = slotOf(1, 11);
        record.slots[2] = slotOf(2, 40);
        record.slots[3] = slotOf(2, 41);
        EXPECT_TRUE(conference->connect(&record));
        return conference;
    }
    CrDspCallWaitingC* connectedCallWaiting()
    {
        takeConferenceChannels(5);
        takeVirtualSlots(1);
        auto* mixer = take<CrDspCallWaitingC>(K::CallWaiting);
        CrDspCallWaitingConInfoC record;
        record.firstSlot = slotOf(1, 20);
        record.secondSlot = slotOf(1, 21);
        EXPECT_TRUE(mixer->connect(&record));
        return mixer;
    }
    CrDspIntrusionC* connectedIntrusion(bool silent)
    {
        auto* mixer = take<CrDspIntrusionC>(K::Intrusion);
        CrDspIntrusionConInfoC record;
        for (unsigned char i = 0; i < 5; ++i) record.slots[i] = slotOf(1, static_cast<unsigned char>(30 + i));
        record.silent = silent;
        EXPECT_TRUE(mixer->connect(&record));
        return mixer;
    }
    CrDspDectProcessingC* connectedDect(unsigned short controlWord = 0xCF00)
    {
        takeVirtualSlots(4);
        auto* dect = take<CrDspDectProcessingC>(K::DectProcessing, 4);
        CrDspDectConInfoC record;
        record.pcmInput = slotOf(0, 40);
        record.pcmOutput = slotOf(1, 41);
        record.adpcmInput = slotOf(2, 10, 1);
        record.adpcmOutput = slotOf(2, 10, 2);
        record.controlWord = controlWord;
        EXPECT_TRUE(dect->connect(&record));
        return dect;
    }
    CrDspSimpleConnectC* connectedSimple(int attenuation)
    {
        auto* simple = take<CrDspSimpleConnectC>(K::SimpleConnect, 9);
        CrDspSimpleConnectConInfoC record;
        record.readSlot = slotOf(1, 5);
        record.writeSlot = slotOf(2, 6, 1);
        record.attenuation = crDspAttenuationEnum(attenuation);
        EXPECT_TRUE(simple->connect(&record));
        return simple;
    }

    size_t from_ = 0;
};

TEST_F(DspMixersTest, CommandWordsOfTheEdgeCases)
{
    const CrConTimeSlotC silence(0, 3);
    struct CaseS {
        const char* what;
        std::function<bool()> act;  // may mark() before the step that counts
        bool result;
        std::vector<std::string> words;
    };
    const CaseS cases[] = {
        {"conference connect on channel 3, virtual slot 2",
         [&] { return connectedConference() != nullptr; },
         true,
         {"FC23: 0000 0282 2003", "FC34: 0004 0000 0280 0282 e0=0500", "FC34: 0004 0001 208B 208A e1=010B",
          "FC34: 0004 0002 2129 2128 e2=0229"}},
        {"conference parties 4 to 7 in entries 3 to 6, an eighth refused",
         [&] {
             auto* conference = connectedConference();
             mark();
             for (unsigned char i = 0; i < 4; ++i)
                 EXPECT_TRUE(conference->addToConference(slotOf(3, i), slotOf(3, static_cast<unsigned char>(i + 10))));
             return conference->addToConference(slotOf(4, 1), slotOf(4, 2));
         },
         false,
         {"FC34: 0004 0003 218A 2180 e3=030A", "FC34: 0004 0004 218B 2181 e4=030B",
          "FC34: 0004 0005 218C 2182 e5=030C", "FC34: 0004 0006 218D 2183 e6=030D"}},
        {"a removed party's entry is the next one taken",
         [&] {
             auto* conference = connectedConference();
             EXPECT_FALSE(conference->removeFromConference(slotOf(1, 12), slotOf(1, 11)))
                 << "the receive slot alone does not do";
             mark();
             EXPECT_TRUE(conference->removeFromConference(slotOf(1, 10), slotOf(1, 11)));
             return conference->addToConference(slotOf(3, 7), slotOf(3, 8));
         },
         true,
         {"E832: 0004 0001 e1=010B", "FC34: 0004 0001 2188 2187 e1=0308"}},
        {"a repeated connect leaves no free entry: nothing sent",
         [&] {
             auto* conference = connectedConference();
             for (unsigned char i = 0; i < 4; ++i) conference->addToConference(slotOf(3, i), slotOf(3, i));
             CrDspConferenceConInfoC record;
             for (unsigned char i = 0; i < 4; ++i) record.slots[i] = slotOf(1, i);
             conference->connect(&record);
             EXPECT_EQ(3, conference->getPartyCount());
             mark();
             return conference->addToConference(slotOf(4, 1), slotOf(4, 2));
         },
         false,
         {}},
        {"mute and unmute a party: release and set-up, silence then the old slot",
         [&] {
             auto* conference = connectedConference();
             mark();
             EXPECT_TRUE(conference->muteParty(slotOf(1, 10), slotOf(1, 11)));
             return conference->unmuteParty(slotOf(1, 10), slotOf(1, 11));
         },
         true,
         {"E832: 0004 0001 e1=010B", "FC34: 0004 0001 208B 2003 e1=010B", "E832: 0004 0001 e1=010B",
          "FC34: 0004 0001 208B 208A e1=010B"}},
        {"conference tone back to silence never changed: release and set-up again",
         [&] {
             auto* conference = connectedConference();
             mark();
             return conference->disconnectTone();
         },
         true,
         {"E821: 0000", "FC23: 0000 0282 2003"}},
        {"conference tone from another slot",
         [&] {
             auto* conference = connectedConference();
             mark();
             return conference->tone(slotOf(0, 9));
         },
         true,
         {"E821: 0000", "FC23: 0000 0282 2009"}},
        {"conference tone through a partner simple connect, and back to silence",
         [&] {
             auto* conference = connectedConference();
             auto* partner = take<CrDspSimpleConnectC>(K::SimpleConnect);
             CrDspResourceIdC& held = conference->getConfToneSimpleConnectResId();
             held.setValue(partner);
             // The DSP's next removal tells this holder before the conference goes.
             partner->setResourceId(held);
             mark();
             EXPECT_TRUE(conference->tone(slotOf(0, 9)));
             return conference->disconnectTone();
         },
         true,
         {"FC03: 0000 0282 2009 e0=0502", "E801: 0000 e0=0502", "FC03: 0000 0282 2003 e0=0502"}},
        {"reconnect while the tone path stands: parties only",
         [&] {
             auto* conference = connectedConference();
             mark();
             return conference->reconnect();
         },
         true,
         {"FC34: 0004 0000 0280 0282 e0=0500", "FC34: 0004 0001 208B 208A e1=010B",
          "FC34: 0004 0002 2129 2128 e2=0229"}},
        {"conference disconnect: three parties, then the tone path; virtual slot back",
         [&] {
             auto* conference = connectedConference();
             mark();
             const bool released = conference->disconnect();
             EXPECT_EQ(2, nextVirtualSlot());
             EXPECT_TRUE(conference->addToConference(slotOf(1, 1), slotOf(1, 2))) << "not connected: nothing sent";
             return released;
         },
         true,
         {"E832: 0004 0000 e0=0500", "E832: 0004 0001 e1=010B", "E832: 0004 0002 e2=0229", "E821: 0000"}},
        {"call waiting on conference channel 5, virtual slot 3",
         [&] { return connectedCallWaiting() != nullptr; },
         true,
         {"FC33: 0000 0283 2003", "FC54: 0003 2095 2094 0283 e1=0115"}},
        {"call waiting disconnect: its channel, then the tone path",
         [&] {
             auto* mixer = connectedCallWaiting();
             mark();
             const bool released = mixer->disconnect();
             EXPECT_FALSE(mixer->getConnected());
             EXPECT_TRUE(mixer->disconnect()) << "a second disconnect sends nothing";
             EXPECT_EQ(3, nextVirtualSlot());
             EXPECT_EQ(5, nextConferenceChannel());
             return released;
         },
         true,
         {"E851: 0003 e1=0115", "E831: 0000"}},
        {"call-waiting tone from another slot",
         [&] {
             auto* mixer = connectedCallWaiting();
             mark();
             return mixer->tone(slotOf(0, 12));
         },
         true,
         {"E831: 0000", "FC33: 0000 0283 200C"}},
        {"intrusion with tone: tone path, mixes for parties 0 and 2",
         [&] { return connectedIntrusion(false) != nullptr; },
         true,
         {"FC23: 0000 0282 2003", "FC05: 0003 209F 20A0 20A1 0282 e0=011F",
          "FC15: 0003 20A2 209E 20A0 0282 e2=0122"}},
        {"silent intrusion: one mix of four words on the first channel, no virtual slot",
         [&] {
             const bool connected = connectedIntrusion(true) != nullptr;
             EXPECT_EQ(2, nextVirtualSlot());
             return connected;
         },
         true,
         {"FC04: 0003 20A2 209E 20A0 e2=0122"}},
        {"silent intrusion disconnect still releases both channels; no tone to change",
         [&] {
             auto* mixer = connectedIntrusion(true);
             EXPECT_FALSE(mixer->tone(slotOf(0, 9)));
             EXPECT_FALSE(mixer->disconnectTone());
             mark();
             const bool released = mixer->disconnect();
             EXPECT_EQ(0, nextConferenceChannel());
             return released;
         },
         true,
         {"E801: 0003 e2=0122", "E811: 0003 e2=0122"}},
        {"intrusion mute of no party's receive slot mutes party 1 and sends every mix again",
         [&] {
             auto* mixer = connectedIntrusion(false);
             mark();
             return mixer->muteParty(slotOf(1, 30), slotOf(7, 7));
         },
         true,
         {"FC05: 0003 209F 2003 20A1 0282 e0=011F", "FC15: 0003 20A2 209E 2003 0282 e2=0122"}},
        {"intrusion unmute of party 0's receive slot gives it a new input",
         [&] {
             auto* mixer = connectedIntrusion(false);
             mark();
             return mixer->unmuteParty(slotOf(3, 3), slotOf(1, 31));
         },
         true,
         {"FC05: 0003 209F 20A0 20A1 0282 e0=011F", "FC15: 0003 20A2 2183 20A0 0282 e2=0122"}},
        {"audio mixer on conference channel 2",
         [&] {
             takeConferenceChannels(2);
             auto* mixer = take<CrDspAudioMixerC>(K::AudioMixer);
             CrDspAudioMixerConInfoC record;
             record.mixOutput = slotOf(2, 100);
             record.firstInput = slotOf(0, 50);
             record.secondInput = slotOf(1, 7);
             EXPECT_TRUE(mixer->connect(&record));
             EXPECT_TRUE(mixer->disconnect());
             return nextConferenceChannel() == 2;
         },
         true,
         {"FC24: 0003 2164 2032 2087 e0=0264", "E821: 0003 e0=0264"}},
        {"audio mixer with an undefined input takes no channel",
         [&] {
             auto* mixer = take<CrDspAudioMixerC>(K::AudioMixer);
             CrDspAudioMixerConInfoC record;
             record.mixOutput = slotOf(2, 100);
             record.firstInput = slotOf(0, 50);
             const bool connected = mixer->connect(&record);
             EXPECT_EQ(0, nextConferenceChannel());
             return connected;
         },
         false,
         {}},
        {"DECT connect on channel 4 with virtual slot 6",
         [&] { return connectedDect() != nullptr; },
         true,
         {"FC43: 0000 0286 2028", "CC41: DF00", "FC45: 0001 510A 490A 20A9 0286 e0=020A e1=0129"}},
        {"DECT disconnect: update 0, connection release, PCM path release; slot back",
         [&] {
             auto* dect = connectedDect();
             mark();
             const bool released = dect->disconnect();
             EXPECT_EQ(6, nextVirtualSlot());
             return released;
         },
         true,
         {"CC41: 0000", "E841: 0001 e0=020A e1=0129", "E841: 0000"}},
        {"after an update the reconnect sends the word as given",
         [&] {
             auto* dect = connectedDect();
             EXPECT_TRUE(dect->update(0xCF00));
             mark();
             return dect->reconnect();
         },
         true,
         {"FC43: 0000 0286 2028", "CC41: CF00", "FC45: 0001 510A 490A 20A9 0286 e0=020A e1=0129"}},
        {"DECT tone change re-routes the PCM path only",
         [&] {
             auto* dect = connectedDect();
             mark();
             return dect->changeTone(slotOf(0, 4));
         },
         true,
         {"E841: 0000", "FC43: 0000 0286 2004"}},
        {"homologation without soft mute and line echo canceller; low byte never sent",
         [&] {
             CrDspDectProcessingC::setSoftMute(false);
             CrDspDectProcessingC::setLineEchoCanceller(false);
             auto* dect = connectedDect(0x06FF);
             return dect->update(0xDFFF);
         },
         true,
         {"FC43: 0000 0286 2028", "CC41: 8000", "FC45: 0001 510A 490A 20A9 0286 e0=020A e1=0129", "CC41: C900"}},
        {"simple connect on channel 9, attenuation 12, and its release",
         [&] {
             auto* simple = connectedSimple(12);
             EXPECT_FALSE(simple->connect(nullptr));
             CrDspSimpleConnectConInfoC again;
             EXPECT_FALSE(simple->connect(&again)) << "connected: refused";
             return simple->disconnect();
         },
         true,
         {"FC93: 0300 4906 2085 e0=0206", "E891: 0000 e0=0206"}},
        {"simple connect attenuation 41 sends 0; undefined slots become the dummies",
         [&] {
             connectedSimple(41);
             auto* other = take<CrDspSimpleConnectC>(K::SimpleConnect);
             CrDspSimpleConnectConInfoC record;
             return other->connect(&record);
         },
         true,
         {"FC93: 0000 4906 2085 e0=0206", "FCA3: 0000 0280 0281 e0=0500"}},
    };
    for (const CaseS& row : cases) {
        fresh();
        EXPECT_EQ(row.result, row.act()) << row.what;
        EXPECT_EQ(row.words, sent()) << row.what;
    }
}

TEST_F(DspMixersTest, AFailedConnectGivesBackWhatItTook)
{
    struct CaseS {
        const char* what;
        unsigned virtualSlotsLeft;
        unsigned channelsLeft;
        std::function<bool()> connect;
    };
    const CaseS cases[] = {
        {"call waiting without a virtual slot", 0, 8,
         [&] {
             CrDspCallWaitingConInfoC record;
             record.firstSlot = slotOf(1, 1);
             record.secondSlot = slotOf(1, 2);
             return take<CrDspCallWaitingC>(K::CallWaiting)->connect(&record);
         }},
        {"intrusion with one conference channel", 30, 1,
         [&] {
             CrDspIntrusionConInfoC record;
             record.silent = true;
             return take<CrDspIntrusionC>(K::Intrusion)->connect(&record);
         }},
        {"intrusion with tone without a virtual slot", 0, 8,
         [&] {
             CrDspIntrusionConInfoC record;
             record.silent = false;
             return take<CrDspIntrusionC>(K::Intrusion)->connect(&record);
         }},
        {"conference without a virtual slot", 0, 8,
         [&] {
             CrDspConferenceConInfoC record;
             return take<CrDspConferenceC>(K::Conference)->connect(&record);
         }},
        {"DECT processing without a virtual slot", 0, 8,
         [&] {
             CrDspDectConInfoC record;
             record.controlWord = 0;
             return take<CrDspDectProcessingC>(K::DectProcessing)->connect(&record);
         }},
    };
    for (const CaseS& row : cases) {
        fresh();
        takeVirtualSlots(30 - row.virtualSlotsLeft);
        takeConferenceChannels(8 - row.channelsLeft);
        EXPECT_FALSE(row.connect()) << row.what;
        EXPECT_EQ((std::vector<std::string>{}), sent()) << row.what;
        EXPECT_EQ(row.virtualSlotsLeft == 0 ? 255 : 32 - row.virtualSlotsLeft, nextVirtualSlot()) << row.what;
        EXPECT_EQ(8 - row.channelsLeft, nextConferenceChannel()) << row.what;
    }
}

TEST_F(DspMixersTest, PartyMixersShareTheirRegisteredCount)
{
    struct CaseS {
        uint16_t partyMixers;
        unsigned short callWaiting, intrusion, audioMixer;
    };
    // Wanted on this DSP: 2 call waiting, 4 intrusion, 4 audio mixers.
    const CaseS cases[] = {{5, 2, 3, 0}, {8, 2, 4, 2}, {20, 2, 4, 4}, {1, 1, 0, 0}};
    for (const CaseS& row : cases) {
        data_->removeResources();
        data_.reset(new CrDspDataC(dspTestHandle));
        registerWith({{52, row.partyMixers}, {54, 2}, {48, 3}, {76, 2}});
        EXPECT_EQ(row.callWaiting, data_->getPool(K::CallWaiting).total) << row.partyMixers;
        EXPECT_EQ(row.intrusion, data_->getPool(K::Intrusion).total) << row.partyMixers;
        EXPECT_EQ(row.audioMixer, data_->getPool(K::AudioMixer).total) << row.partyMixers;
        EXPECT_EQ(row.partyMixers, data_->conferenceChannels());
        EXPECT_EQ(2, data_->getPool(K::Conference).total);
        EXPECT_EQ(3, data_->getPool(K::SimpleConnect).total);
        EXPECT_EQ(0, data_->getPool(K::QIRT7SimpleConnect).total) << "not wanted on this module type";
        EXPECT_EQ(0, data_->getPool(K::G711RChannel).total) << "wanted by no table";
    }
}

TEST_F(DspMixersTest, AG711RChannelAnswersOnlyItsRelease)
{
    auto* channel = new CrDspG711RChannelC(data_.get());
    data_->addResource(channel, 0xFFFF);
    CrDspSimpleConnectConInfoC record;
    EXPECT_FALSE(channel->connect(&record));
    EXPECT_FALSE(channel->reconnect());
    EXPECT_FALSE(channel->getConnected());
    EXPECT_TRUE(channel->disconnect());
    EXPECT_EQ((std::vector<std::string>{}), sent());
}

TEST_F(DspMixersTest, MonitorLinesOfConnectedMixers)
{
    auto* conference = connectedConference();
    auto* dect = connectedDect();
    auto* simple = connectedSimple(0);
    std::vector<std::string> lines;
    auto collect = [&](CrDspResourceC* resource, size_t count) {
        const size_t before = exchange_.received("crDspMonProc", 0x472C).size();
        resource->display();
        ASSERT_TRUE(driver_.waitFor([&] { return monitorLines().size() == before + count; }));
        const std::vector<std::string> all = monitorLines();
        lines.insert(lines.end(), all.begin() + static_cast<long>(before), all.end());
    };
    collect(conference, 6);
    collect(dect, 5);
    collect(simple, 2);
    const std::string id = std::to_string(conference->getId());
    const std::vector<std::string> expected = {
        "---------------------------------Conference-------------------------------------",
        "Conference Resource 1, Resource Id " + id + ", DspId 0, Dsp Channel 3",
        "Tone-Timeslot 3",
        "Party 0 Tx-H8M 5.002B Rx-H8M 5.000B",
        "Party 1 Tx-H8M 1.010B Rx-H8M 1.011B",
        "Party 2 Tx-H8M 2.040B Rx-H8M 2.041B",
        "-----------------------------DECT Processing------------------------------------",
        "DECT Resource 1, Resource Id " + std::to_string(dect->getId()) + ", DspId 0, Dsp Channel 4",
        "Adpcm In-H8M 2.010L Adpcm Out-H8M 2.010H",
        "Pcm In-H8M 0.040B Pcm Out-H8M 1.041B",
        "Param cf00",
        "-----------------------------Simple Connect------------------------------------",
        "Simple Connect ResId " + padded(simple->getId()) + ": connect from hw/ts:   1/  5 -> to hw/ts:   2/  6",
    };
    EXPECT_EQ(expected, lines);
}

}  // namespace
