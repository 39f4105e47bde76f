// Requests of the RTP and T.38 channels made by a thread of the program:
// the allocation by codec, SRTP and VoIP mode, the IP-media connect with
// its answer and its SRTP keys, the RTP update.

#include "support/dspManagerTest.h"

namespace dspipmediarequests_test {

bool ok(const std::string& answer) { return answer.rfind("ok ", 0) == 0; }

const std::string sendText = "crypto:1~AES_CM_128_HMAC_SHA1_32~inline:AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd";
const std::string receiveText = "crypto:1~AES_CM_128_HMAC_SHA1_32~inline:ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CB";

// The baseplate's DSP with RTP and T.38 channels; a load makes the manager
// want one of kind 7, two of kind 8 and one T.38 channel, in a VoIP mode.
class DspIpMediaRequestsTest : public DspManagerTest {
protected:
    void SetUp() override
    {
        DspPeerDspS dsp = dsppeer__baseplateDsp(dsp0);
        dsp.counts[44] = 4;
        dsp.counts[46] = 2;
        start({dsp});
        boot();
    }

    void load(uint8_t voipMode)
    {
        DspPeerBytes request = dsppeer__signal(0x470A, 144);
        request[57 + 1] = 1;
        request[57 + 3] = 2;
        request[57 + 5] = 1;
        request[69] = voipMode;
        reload(request);
    }

    // Allocations of a kind so far.
    uint32_t allocations(unsigned kind) { return dspmantest__net32(statistics(), 8 + 120 + 4 * kind); }

    std::vector<DspPeerEventS> keySignals() const
    {
        std::vector<DspPeerEventS> out;
        for (const DspPeerEventS& event : board_->dsps().eventsOf("signal"))
            if (dsppeer__get<uint32_t>(event.bytes, 0) == 0x471A) out.push_back(event);
        return out;
    }
};

TEST_F(DspIpMediaRequestsTest, ChannelsAreChosenByCodecSrtpAndVoIPMode)
{
    struct StepS {
        const char* line;
        int kind;  // the kind allocated, -1: none
    };
    struct CaseS {
        uint8_t mode;
        std::vector<StepS> steps;
    } const cases[] = {
        {3,
         {{"allocIpMedia 0 1 0", 7},
          {"allocIpMedia 1 2 0", 8},
          {"allocIpMedia 2 1 1", 8},
          {"allocIpMedia 3 1 0", -1},
          {"allocIpMedia 4 5 0", 24},
          {"allocIpMedia 5 4 0", -1},
          {"allocIpMedia 6 0 0", -1},
          {"allocIpMedia 7 3 0", -1}}},
        {0, {{"allocIpMedia 0 1 0", -1}, {"allocIpMedia 1 1 1", 8}}},
        {1, {{"allocIpMedia 0 2 0", 7}, {"allocIpMedia 1 3 1", -1}}},
    };
    for (const CaseS& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        load(c.mode);
        for (const StepS& step : c.steps) {
            SCOPED_TRACE(step.line);
            std::vector<uint32_t> before;
            for (unsigned kind : {7, 8, 9, 10, 24}) before.push_back(allocations(kind));
            const std::string answer = client(step.line);
            EXPECT_EQ(step.kind >= 0, ok(answer)) << answer;
            unsigned index = 0;
            for (unsigned kind : {7, 8, 9, 10, 24}) {
                EXPECT_EQ(before[index] + (static_cast<int>(kind) == step.kind ? 1 : 0), allocations(kind)) << kind;
                ++index;
            }
        }
        for (unsigned id = 0; id < 8; ++id) client("deallocResource " + std::to_string(id));
    }
}

TEST_F(DspIpMediaRequestsTest, AnIpMediaConnectAnswersWhereTheStreamRunsAndSendsTheKeysFirst)
{
    load(3);
    DspDriverPeerC& dsps = board_->dsps();
    ASSERT_TRUE(ok(client("allocIpMedia 0 1 1")));
    const size_t before = dsps.commandsOf(0).size();
    const std::string answer = client("connectIpMedia 0 1.20 1.21 1 " + sendText + " " + receiveText);
    ASSERT_TRUE(ok(answer)) << answer;
    EXPECT_EQ(0, field(answer, "slot")) << "the baseplate";
    EXPECT_EQ(0, field(answer, "dspId"));
    EXPECT_EQ(field(answer, "channel"), field(answer, "ipChannel"));
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() >= before + 2; }));
    const std::vector<DspPeerCommandS> commands = dsps.commandsOf(0);
    const DspPeerCommandS setUp = commands[before + 1];
    EXPECT_EQ(0x3F, setUp.opcode());
    EXPECT_EQ((std::vector<uint16_t>{11, 0x2000 | 149, 0x2000 | 148, 0x2414, 0x2414, 0x508, 101}), setUp.words);
    ASSERT_EQ(1u, keySignals().size());
    EXPECT_LE(keySignals()[0].at, commands[before].at) << "0x471A before the update and set-up";

    // The update the client asks for.
    ASSERT_TRUE(ok(client("rtpUpdate 0 0x10 5 0")));
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() >= before + 3; }));
    const DspPeerCommandS update = dsps.commandsOf(0)[before + 2];
    EXPECT_EQ(0x31, update.opcode());
    EXPECT_EQ((std::vector<uint16_t>{0x2010, 0x0085}), update.words);

    // Without a resource: failure with DSP 255, slot and channel 0xFFFF; a
    // held resource answers where it lies also when its connect fails.
    const std::string none = client("action 19 5");
    EXPECT_FALSE(ok(none));
    EXPECT_EQ(255, field(none, "answerDsp"));
    EXPECT_EQ(0xFFFF, field(none, "answerSlot"));
    EXPECT_EQ(0xFFFF, field(none, "answerChannel"));
    const std::string held = client("action 19 0");
    EXPECT_FALSE(ok(held)) << "no media parameters";
    EXPECT_EQ(0, field(held, "answerDsp"));
    EXPECT_EQ(field(answer, "channel"), field(held, "answerChannel"));

    // The update of a T.38 channel is refused; the IP media is released.
    ASSERT_TRUE(ok(client("allocIpMedia 1 5 0")));
    EXPECT_FALSE(ok(client("rtpUpdate 1 0x10 5 0")));
    const size_t beforeRelease = dsps.commandsOf(0).size();
    ASSERT_TRUE(ok(client("disconnectIpMedia 0")));
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() > beforeRelease; }));
    EXPECT_EQ(0x3A, dsps.commandsOf(0)[beforeRelease].opcode());
    EXPECT_FALSE(ok(client("rtpUpdate 0 0x10 5 0"))) << "not connected";
}

TEST_F(DspIpMediaRequestsTest, AMalformedSecondKeyFailsTheConnect)
{
    load(3);
    DspDriverPeerC& dsps = board_->dsps();
    ASSERT_TRUE(ok(client("allocIpMedia 0 1 1")));
    const size_t before = dsps.commandsOf(0).size();
    const std::string answer =
        client("connectIpMedia 0 1.20 1.21 1 " + sendText + " crypto:1~AES_CM_128_HMAC_SHA1_32~inline:short");
    EXPECT_FALSE(ok(answer)) << answer;
    EXPECT_EQ(before, settle()) << "no set-up";
    EXPECT_TRUE(keySignals().empty()) << "no key signal";
    // Plain RTP when no first text is given.
    const std::string plain = client("connectIpMedia 0 1.20 1.21 1 - -");
    ASSERT_TRUE(ok(plain)) << plain;
    ASSERT_TRUE(dsps.waitFor([&] { return dsps.commandsOf(0).size() >= before + 2; }));
    EXPECT_EQ(8, dsps.commandsOf(0)[before + 1].words[5]);
    EXPECT_TRUE(keySignals().empty());
}

}  // namespace
