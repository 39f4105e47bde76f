// Requests of DECT processing, the conference, the party mixers and the
// simple connects made by a thread of the program: each kind allocated,
// connected, changed, disconnected and freed with the commands its DSP gets,
// changes of another kind refused, a conference freed with its tone partner,
// the simple DECT connect that finds no pair.

#include "support/dspManagerTest.h"

#include <arpa/inet.h>

namespace dspmixerrequests_test {

bool ok(const std::string& answer) { return answer.rfind("ok ", 0) == 0; }

// The baseplate's DSP with DECT channels; a load with function 0 makes the
// manager want two of them.
class DspMixerRequestsTest : public DspManagerTest {
protected:
    void SetUp() override { startWithDect(); }
};

TEST_F(DspMixerRequestsTest, EachKindIsAllocatedConnectedChangedDisconnectedAndFreed)
{
    struct StepS {
        const char* line;
        bool succeeds;
        size_t commands;  // on DSP 0
    };
    struct KindS {
        const char* alloc;
        std::vector<StepS> steps;  // then the id is freed
    };
    const KindS kinds[] = {
        {"allocConference 0",
         {{"connectConference 0 1.10 1.11 2.40 2.41", true, 4},
          {"addToConference 0 3.1 3.2", true, 1},
          {"muteParty 0 3.1 3.2", true, 2},
          {"unmuteParty 0 3.1 3.2", true, 2},
          {"removeFromConference 0 3.1 3.2", true, 1},
          {"removeFromConference 0 3.1 3.2", false, 0},
          {"conferenceTone 0 0.9", true, 2},
          {"conferenceDisconnectTone 0", true, 2},
          {"callWaitingTone 0 0.9", false, 0},
          {"dectUpdate 0", false, 0},
          {"disconnectConference 0", true, 4}}},
        {"allocCallWaiting 1",
         {{"connectCallWaiting 1 1.20 1.21", true, 2},
          {"callWaitingTone 1 0.12", true, 2},
          {"callWaitingDisconnectTone 1", true, 2},
          {"muteParty 1 1.20 1.21", false, 0},
          {"intrusionTone 1 0.12", false, 0},
          {"disconnectCallWaiting 1", true, 2}}},
        {"allocIntrusion 2",
         {{"connectIntrusion 2 1.30 1.31 1.32 1.33 1.34 0", true, 3},
          {"intrusionTone 2 0.5", true, 2},
          {"intrusionDisconnectTone 2", true, 2},
          {"muteParty 2 1.30 1.31", true, 2},
          {"unmuteParty 2 1.30 1.31", true, 2},
          {"conferenceTone 2 0.5", false, 0},
          {"disconnectIntrusion 2", true, 3}}},
        {"allocIntrusion 3",
         {{"connectIntrusion 3 1.30 1.31 1.32 1.33 1.34 1", true, 1},
          {"intrusionTone 3 0.5", false, 0},
          {"disconnectIntrusion 3", true, 2}}},
        {"allocAudioMixer 4",
         {{"connectAudioMixer 4 0.50 - 2.100", false, 0},
          {"connectAudioMixer 4 0.50 1.7 2.100", true, 1},
          {"muteParty 4 0.50 2.100", false, 0},
          {"disconnectAudioMixer 4", true, 1}}},
        {"allocDect 5",
         {{"connectDect 5 2.10.1 2.10.2 0.40 1.41 0xCF00", true, 3},
          {"changeDectTone 5 0.4", true, 2},
          {"dectUpdateWord 5 0xC700", true, 1},
          {"dectUpdate 5", true, 1},
          {"addToConference 5 3.1 3.2", false, 0},
          {"disconnectDect 5", true, 3}}},
        {"allocSimpleConnect 6",
         {{"connectSimpleConnect 6 1 5 2 6 12", true, 1},
          {"connectSimpleConnect 6 1 5 2 6 12", false, 0},
          {"disconnectSimpleConnect 6", true, 1}}},
    };
    DspDriverPeerC& dsps = board_->dsps();
    for (const KindS& kind : kinds) {
        SCOPED_TRACE(kind.alloc);
        const std::string allocated = client(kind.alloc);
        ASSERT_TRUE(ok(allocated)) << allocated;
        EXPECT_EQ(0, field(allocated, "dsp"));
        const std::string id = std::string(kind.alloc).substr(std::string(kind.alloc).find(' ') + 1);
        for (const StepS& step : kind.steps) {
            const size_t before = dsps.commandsOf(0).size();
            const std::string answer = client(step.line);
            EXPECT_EQ(step.succeeds, ok(answer)) << step.line << ": " << answer;
            EXPECT_EQ(before + step.commands, settle()) << step.line;
            const std::vector<DspPeerCommandS> commands = dsps.commandsOf(0);
            if (step.commands == 0 || commands.size() <= before) continue;
            // A connect ends with a set-up, a disconnect with a release.
            const std::string line = step.line;
            if (line.rfind("connect", 0) == 0) {
                EXPECT_EQ(0x3F, commands.back().opcode()) << line;
            }
            if (line.rfind("disconnect", 0) == 0) {
                EXPECT_EQ(0x3A, commands.back().opcode()) << line;
            }
        }
        const std::string freed = client("deallocResource " + id);
        EXPECT_TRUE(ok(freed)) << freed;
        EXPECT_EQ(0, field(freed, "valid"));
        EXPECT_FALSE(ok(client("deallocResource " + id))) << "nothing left to free";
    }
}

TEST_F(DspMixerRequestsTest, TheConferenceConnectSendsItsTonePathAndParties)
{
    DspDriverPeerC& dsps = board_->dsps();
    const std::string allocated = client("allocConference 0");
    ASSERT_TRUE(ok(allocated));
    const auto channel = static_cast<uint16_t>(field(allocated, "channel"));
    const size_t before = dsps.commandsOf(0).size();
    ASSERT_TRUE(ok(client("connectConference 0 1.10 1.11 2.40 2.41")));
    ASSERT_EQ(before + 4, settle());
    const std::vector<DspPeerCommandS> commands = dsps.commandsOf(0);
    // The first free virtual slot, 2, carries the silence of the tone bank.
    EXPECT_EQ(0xFC23, commands[before].header);
    EXPECT_EQ((std::vector<uint16_t>{0, 0x0282, 0x2003}), commands[before].words);
    const std::vector<uint16_t> parties[] = {{4, 0, 0x0280, 0x0282}, {4, 1, 0x208B, 0x208A}, {4, 2, 0x2129, 0x2128}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(0xFC04 | channel << 4, commands[before + 1 + i].header) << i;
        EXPECT_EQ(parties[i], commands[before + 1 + i].words) << i;
    }
}

TEST_F(DspMixerRequestsTest, AConferenceIsFreedWithItsTonePartner)
{
    DspDriverPeerC& dsps = board_->dsps();
    const std::string conference = client("allocConference 0");
    ASSERT_TRUE(ok(conference));
    ASSERT_TRUE(ok(client("connectConference 0 1.10 1.11 2.40 2.41")));
    const std::string simple = client("allocSimpleConnect 1");
    ASSERT_TRUE(ok(simple));
    ASSERT_TRUE(ok(client("recordTonePartner 0 1")));
    // The partner carries the tone path from now on.
    size_t before = settle();
    ASSERT_TRUE(ok(client("conferenceTone 0 0.9")));
    ASSERT_EQ(before + 1, settle());
    const DspPeerCommandS tonePath = dsps.commandsOf(0)[before];
    EXPECT_EQ(field(simple, "channel"), tonePath.channel());
    EXPECT_EQ((std::vector<uint16_t>{0, 0x0282, 0x2009}), tonePath.words) << "silence no more";

    before = settle();
    const std::string freed = client("deallocResource 0");
    EXPECT_TRUE(ok(freed)) << freed;
    EXPECT_EQ(0, field(freed, "valid"));
    EXPECT_EQ(before + 5, settle()) << "the partner's release, three parties, the conference's own tone path";
    // Both went back to their pools: the next ones are the same.
    EXPECT_EQ(field(conference, "channel"), field(client("allocConference 2"), "channel"));
    EXPECT_EQ(field(simple, "channel"), field(client("allocSimpleConnect 3"), "channel"));
}

TEST_F(DspMixerRequestsTest, ASimpleDectConnectWithoutAPairLeavesBothFree)
{
    // No table wants G711R channels: the pair is never complete here.
    const ExsimBytes before = statistics();
    const std::string answer = client("allocSimpleDectConnect 7");
    EXPECT_FALSE(ok(answer)) << answer;
    EXPECT_EQ(0, field(answer, "valid"));
    const ExsimBytes after = statistics();
    auto allocations = [](const ExsimBytes& counts, unsigned kind) {
        return dspmantest__net32(counts, 8 + 120 + 4 * kind);
    };
    auto failures = [](const ExsimBytes& counts, unsigned kind) {
        return dspmantest__net32(counts, 8 + 240 + 4 * kind);
    };
    EXPECT_EQ(failures(before, 18) + 1, failures(after, 18));
    EXPECT_EQ(allocations(before, 14), allocations(after, 14)) << "no simple connect taken";
    EXPECT_EQ(0, field(client("allocSimpleConnect 7"), "channel")) << "the first simple connect is free";
}

TEST_F(DspMixerRequestsTest, AMixerConnectedAgainReleasesItsOldMixesFirst)
{
    // More connects than the DSP has conference channels (ten): none is lost.
    struct {
        const char* alloc;
        const char* connect;
        const char* disconnect;
    } const kinds[] = {
        {"allocCallWaiting 1", "connectCallWaiting 1 1.20 1.21", "disconnectCallWaiting 1"},
        {"allocIntrusion 2", "connectIntrusion 2 1.30 1.31 1.32 1.33 1.34 0", "disconnectIntrusion 2"},
        {"allocAudioMixer 4", "connectAudioMixer 4 0.50 1.7 2.100", "disconnectAudioMixer 4"},
    };
    using Sent = std::vector<std::pair<uint16_t, std::vector<uint16_t>>>;
    auto sentFrom = [this](size_t from) {
        Sent sent;
        const std::vector<DspPeerCommandS> commands = board_->dsps().commandsOf(0);
        for (size_t i = from; i < commands.size(); ++i) sent.emplace_back(commands[i].header, commands[i].words);
        return sent;
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.connect);
        ASSERT_TRUE(ok(client(kind.alloc)));
        size_t before = settle();
        ASSERT_TRUE(ok(client(kind.connect)));
        size_t after = settle();
        const Sent first = sentFrom(before);
        ASSERT_FALSE(first.empty());
        for (int again = 0; again < 11; ++again) {
            before = after;
            ASSERT_TRUE(ok(client(kind.connect))) << "connect " << again + 2;
            after = settle();
            const Sent sent = sentFrom(before);
            ASSERT_GT(sent.size(), first.size());
            const size_t releases = sent.size() - first.size();
            for (size_t i = 0; i < releases; ++i) EXPECT_EQ(0x3A, sent[i].first >> 10) << i;
            EXPECT_EQ(first, Sent(sent.begin() + releases, sent.end())) << "the same channels and slots again";
        }
        ASSERT_TRUE(ok(client(kind.disconnect)));
        ASSERT_TRUE(ok(client(std::string("deallocResource ") + (kind.alloc + std::string(kind.alloc).find(' ') + 1))));
    }
    EXPECT_TRUE(reports(16480).empty()) << "no conference channel ran out";
    EXPECT_TRUE(reports(20326).empty()) << "no virtual slot ran out";
}

}  // namespace
