// The IP media-switch endpoint made for real in the switching thread, with
// brol's DSP manager, the RTP control process and the switch monitor's
// records: the RTP resource between the endpoint's slots, the request that
// tells where the stream runs, the state records, time slots, tones and DTMF.

#include "support/ipMediaFixture.h"

#include "IsRtpSignalServiceC.h"

#include <algorithm>

namespace ipmediaswitch_test {

// Base64 of 30 bytes: a key no trace may ever show.
const std::string sendKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd";
const std::string receiveKey = "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CB";
const std::string srtp = " tx=crypto:1~AES_CM_128_HMAC_SHA1_32~inline:" + sendKey +
                         " rx=crypto:1~AES_CM_128_HMAC_SHA1_32~inline:" + receiveKey;

// The DSP functions of an RTP and a T.38 channel's set-up.
const uint16_t rtpFunction = 11;
const uint16_t t38Function = 17;
// Highway 5 slot 0 as the RTP set-up's slot word.
const uint16_t nowhere = 0x0280;

template <typename T> T at(const IpPeerBytes& bytes, size_t offset) { return dsppeer__get<T>(bytes, offset); }

std::string textAt(const ExsimBytes& record, size_t offset)
{
    char const* text = reinterpret_cast<char const*>(record.data()) + offset;
    return std::string(text, strnlen(text, record.size() > offset ? record.size() - offset : 0));
}

bool contains(const ExsimBytes& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

class IpMediaSwitch : public IpMediaTest {
protected:
    // An endpoint with both accesses, configured with the details given.
    void prepare(const std::string& details = "")
    {
        ASSERT_TRUE(ok(call("switch sw 40 1")));
        ASSERT_TRUE(ok(call("configure sw" + details)));
        ASSERT_TRUE(ok(call("access sw 7 1 1")));
    }
    // The errors traced from index from on, once as many as expected came:
    // a trace reaches the monitor on its own time.
    std::vector<std::string> errorsFrom(size_t from, size_t expected)
    {
        auto errors = [&] {
            std::vector<std::string> out;
            for (const std::string& text : texts(from))
                if (text.rfind("error", 0) == 0) out.push_back(text);
            return out;
        };
        board_->dsps().waitFor([&] { return errors().size() >= expected; });
        return errors();
    }
};

TEST_F(IpMediaSwitch, G711BothWaysTakesOneSrtpChannelAndTellsTheRtpControlProcess)
{
    prepare(srtp);
    const uint32_t srtpBefore = allocations(8);
    const size_t before = settledCommands();
    const std::string sent = call("tx sw 1 20");
    ASSERT_TRUE(ok(sent)) << sent;
    EXPECT_EQ(field(sent, "ts"), 3);
    EXPECT_EQ(field(sent, "ip"), 1);
    const std::string both = call("rx sw 1 21");
    ASSERT_TRUE(ok(both)) << both;
    EXPECT_EQ(field(both, "ts"), 1);
    EXPECT_EQ(field(both, "ip"), 3);
    EXPECT_EQ(allocations(8), srtpBefore + 1) << "one SRTP channel, kept across the reconnect";

    // The last set-up reads the connection's read slot and writes its write slot.
    settledCommands();
    const auto setUps = commandsOf(0x3F, before);
    ASSERT_EQ(setUps.size(), 2u);
    EXPECT_EQ(setUps[1].words[1], ipmediatest__slotWord(1, 20));
    EXPECT_EQ(setUps[1].words[2], ipmediatest__slotWord(1, 21));

    ASSERT_EQ(settledRtpRequests(), 2u);
    const IpPeerBytes request = rtpRequests()[1];
    ASSERT_EQ(request.size(), 56u);
    EXPECT_EQ(at<uint32_t>(request, 0), IsRtpSwitchingReqSig);
    EXPECT_EQ(at<uint8_t>(request, 8), 0) << "DSP id";
    EXPECT_EQ(at<uint16_t>(request, 10), setUps[1].channel()) << "DSP channel";
    EXPECT_EQ(at<uint16_t>(request, 12), 0) << "DSP slot: the baseplate";
    EXPECT_EQ(at<uint16_t>(request, 14), 5004);
    EXPECT_EQ(at<uint32_t>(request, 16), 0x0A000001u);
    EXPECT_EQ(at<uint16_t>(request, 20), 6004);
    EXPECT_EQ(at<uint32_t>(request, 24), 0x0A000002u);
    EXPECT_EQ(at<uint8_t>(request, 28), 3) << "two-way";
    EXPECT_EQ(at<uint64_t>(request, 32), ipMediaDsp) << "the DSP's device";
    EXPECT_EQ(at<uint32_t>(request, 40), 1u) << "G.711 A-law";
    EXPECT_EQ(at<uint32_t>(request, 44), 20u);
    EXPECT_EQ(at<uint8_t>(request, 48), 0);
    EXPECT_EQ(at<uint8_t>(rtpRequests()[0], 28), 1) << "send only first";

    // The two-way state record: the details with the key lengths.
    const auto twoWay = aceRecords(16);
    ASSERT_EQ(twoWay.size(), 1u);
    const std::vector<uint32_t> values = {5004, 0x0A000002, 6004, 1, 20, 101, 0, 2};
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(dsppeer__get<uint32_t>(twoWay[0], 36 + 4 * i), values[i]) << i;
    EXPECT_EQ(textAt(twoWay[0], 68), "40");
    EXPECT_EQ(textAt(twoWay[0], 109), "40");
    ASSERT_EQ(aceRecords(18).size(), 1u) << "send only";

    call("display sw");
    settledTraceCount();
    for (const ExsimBytes& trace : allTraces()) {
        EXPECT_FALSE(contains(trace, sendKey.substr(0, 12)));
        EXPECT_FALSE(contains(trace, receiveKey.substr(0, 12)));
    }
}

struct SrtpCaseS {
    const char* what;
    std::string details;
    unsigned kind;  // of the channel allocated
    long error;     // 70: none
};

TEST_F(IpMediaSwitch, TheSendEntryAloneDecidesOnAnSrtpChannel)
{
    const std::string tx = " tx=crypto:1~AES_CM_128_HMAC_SHA1_32~inline:" + sendKey;
    const std::string rx = " rx=crypto:1~AES_CM_128_HMAC_SHA1_32~inline:" + receiveKey;
    const unsigned plain = 7, secure = 8;
    const std::vector<SrtpCaseS> cases = {
        {"no entry", "", plain, 70},
        {"a receive entry only", rx, plain, 70},
        {"both entries", tx + rx, secure, 70},
        // The DSP takes no send key without a receive key: the channel is
        // given back and the connect refused.
        {"a send entry only", tx, secure, 50},
    };
    for (const SrtpCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.details);
        const uint32_t plainBefore = allocations(plain), secureBefore = allocations(secure);
        const std::string answer = call("tx sw 1 20");
        EXPECT_EQ(ok(answer), c.error == 70) << answer;
        EXPECT_EQ(field(answer, "error"), c.error);
        EXPECT_EQ(allocations(plain), plainBefore + (c.kind == plain ? 1 : 0));
        EXPECT_EQ(allocations(secure), secureBefore + (c.kind == secure ? 1 : 0));
        ASSERT_TRUE(ok(call("drop sw")));
    }
}

TEST_F(IpMediaSwitch, EchoWordFollowsThePartnerType)
{
    const uint16_t words[19] = {0x0000, 0x8F00, 0x8100, 0x8700, 0x8100, 0x8100, 0x0000, 0x0000, 0x8F00, 0x0000,
                                0x8F00, 0x8F00, 0x8F00, 0x8F00, 0x8F00, 0x0000, 0x0000, 0x0000, 0x0000};
    for (unsigned type = 0; type < 19; ++type) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(ok(call("switch sw 40 1")));
        ASSERT_TRUE(ok(call("partner sw " + std::to_string(type))));
        ASSERT_TRUE(ok(call("configure sw")));
        ASSERT_TRUE(ok(call("access sw 7 1 1")));
        const size_t before = settledCommands();
        ASSERT_TRUE(ok(call("tx sw 1 20")));
        settledCommands();
        const auto updates = commandsOf(0x31, before);
        ASSERT_FALSE(updates.empty());
        EXPECT_EQ(updates[0].words[0], words[type] | 0x2000) << "with the tail-length bits the manager adds";
    }
}

TEST_F(IpMediaSwitch, G711ToT38ReleasesTheRtpChannelAndAddsTenToTheChannel)
{
    prepare();
    ASSERT_TRUE(ok(call("tx sw 1 20")));
    ASSERT_TRUE(ok(call("rx sw 1 21")));
    const uint32_t t38Before = allocations(24);
    const size_t before = settledCommands();
    const size_t requestsBefore = settledRtpRequests();
    const std::string answer = call("update sw 3 codec=5 t38dir=0");
    ASSERT_TRUE(ok(answer)) << answer;
    EXPECT_EQ(field(answer, "ip"), 3);
    EXPECT_EQ(allocations(24), t38Before + 1);
    settledCommands();
    EXPECT_FALSE(commandsOf(0x3A, before).empty()) << "the RTP channel released";
    const auto setUps = commandsOf(0x3F, before);
    ASSERT_FALSE(setUps.empty());
    settledRtpRequests();
    const auto requests = rtpRequests();
    ASSERT_EQ(requests.size(), requestsBefore + 2) << "no way, then two-way again";
    EXPECT_EQ(at<uint8_t>(requests[requestsBefore], 28), 0);
    EXPECT_EQ(at<uint16_t>(requests.back(), 10), setUps.back().channel() + 10);
    EXPECT_EQ(at<uint32_t>(requests.back(), 40), 5u);
}

struct FopCaseS {
    const char* what;
    std::string details;
    std::vector<std::string> after;  // lines after both sides are connected
    uint16_t listen;                 // 0: no detector
    std::vector<std::string> errors;
};

TEST_F(IpMediaSwitch, FaxToneDetectorListensByTheT38DirectionAndOnlyTracesItsFailures)
{
    const uint16_t readSlot = ipmediatest__slotWord(1, 21), writeSlot = ipmediatest__slotWord(1, 20);
    const std::vector<FopCaseS> cases = {
        {"send side", " fop=1 t38dir=0", {}, writeSlot, {}},
        {"receive side", " fop=1 t38dir=1", {}, readSlot, {}},
        {"an update keeps the configured direction", " fop=1 t38dir=1", {"update sw 3 fop=1 t38dir=0 pport=6006"},
         readSlot, {}},
        {"unknown direction", " fop=1 t38dir=2", {}, 0,
         {"error  Unknown T.38 direction, FoP tone detector not connected"}},
    };
    for (const FopCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.details);
        ASSERT_TRUE(ok(call("tx sw 1 20")));
        ASSERT_TRUE(ok(call("rx sw 1 21")));
        const size_t before = settledCommands();
        settledTraceCount();  // the traces of the connects so far are in
        const size_t textsBefore = textCount();
        for (const std::string& line : c.after) ASSERT_TRUE(ok(call(line)));
        if (c.after.empty()) {
            ASSERT_TRUE(ok(call("rx sw 1 22")));
        }
        settledCommands();
        uint16_t listened = 0;
        for (const DspPeerCommandS& setUp : commandsOf(0x3F, before))
            if (setUp.words[0] == t38Function) {
                EXPECT_EQ(setUp.words[1], ipmediatest__slotWord(5, 0)) << "it writes nowhere";
                listened = setUp.words[2];
            }
        EXPECT_EQ(listened, c.listen == readSlot && c.after.empty() ? ipmediatest__slotWord(1, 22) : c.listen);
        EXPECT_EQ(errorsFrom(textsBefore, c.errors.size()), c.errors);
        ASSERT_TRUE(ok(call("drop sw")));
    }
}

TEST_F(IpMediaSwitch, AFaxToneDetectorTheBoardCannotGiveIsOnlyTraced)
{
    // The board's T.38 channels run out before the third endpoint's detector.
    std::vector<std::vector<std::string>> errors;
    for (int i = 1; i <= 3; ++i) {
        const std::string name = "sw" + std::to_string(i);
        ASSERT_TRUE(ok(call("switch " + name + " " + std::to_string(40 + i) + " 1")));
        ASSERT_TRUE(ok(call("configure " + name + " fop=1 t38dir=0")));
        ASSERT_TRUE(ok(call("access " + name + " 7 1 1")));
        const size_t textsBefore = textCount();
        const std::string answer = call("tx " + name + " 1 " + std::to_string(20 + i));
        EXPECT_TRUE(ok(answer)) << name << ": " << answer;
        settledTraceCount();
        errors.push_back(errorsFrom(textsBefore, i == 3 ? 1 : 0));
    }
    EXPECT_EQ(errors.front(), std::vector<std::string>{});
    EXPECT_EQ(errors.back(), std::vector<std::string>{"error  Failed to allocate T.38 resource for FoP tone detection"});
}

struct ConnectCaseS {
    const char* what;
    std::string details;
    std::vector<std::string> lines;
    bool done;
    long error, ip;
    uint16_t readWord, writeWord;  // of the last set-up; 0: none
    int direction;                 // of the last request; -1: none
};

TEST_F(IpMediaSwitch, ConnectsFallBackToSilenceAndNowhereAndRefuseWhatTheyCannotDo)
{
    const std::vector<ConnectCaseS> cases = {
        {"no read slot", "", {"tx sw 1 20"}, true, 70, 1, ipmediatest__slotWord(0, 3), ipmediatest__slotWord(1, 20), 1},
        {"no write slot", "", {"rx sw 1 21"}, true, 70, 2, ipmediatest__slotWord(1, 21), nowhere, 2},
        // Only the DTMF receiver's connect goes on without a local port.
        {"local port 0", " lport=0", {"receiver sw 1"}, true, 70, 1, ipmediatest__slotWord(0, 3), 0, 0},
        {"inactive", "", {"tx sw 1 20", "rx sw 1 21", "configure sw dir=4 pport=7000"}, true, 70, 0, 0, 0, 0},
        {"no codec", " codec=0", {"tx sw 1 20"}, false, 49, 0, 0, 0, -1},
        {"no frame length", " frame=0", {"rx sw 1 21"}, false, 49, 0, 0, 0, -1},
        {"no channel of the codec", " codec=3", {"tx sw 1 20"}, false, 50, 0, 0, 0, -1},
    };
    for (const ConnectCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.details);
        const size_t before = settledCommands();
        const size_t requestsBefore = settledRtpRequests();
        std::string answer;
        for (const std::string& line : c.lines) answer = call(line);
        EXPECT_EQ(ok(answer), c.done) << answer;
        EXPECT_EQ(field(answer, "error"), c.error);
        EXPECT_EQ(field(answer, "ip"), c.ip);
        settledCommands();
        std::vector<DspPeerCommandS> setUps;
        for (const DspPeerCommandS& setUp : commandsOf(0x3F, before))
            if (setUp.words[0] == rtpFunction) setUps.push_back(setUp);
        if (c.readWord != 0) {
            ASSERT_FALSE(setUps.empty());
            EXPECT_EQ(setUps.back().words[2], c.readWord);
            if (c.writeWord != 0) {
                EXPECT_EQ(setUps.back().words[1], c.writeWord);
            }
        } else if (c.direction < 0) {
            EXPECT_TRUE(setUps.empty());
        }
        const auto requests = rtpRequests();
        if (c.direction < 0) {
            EXPECT_EQ(settledRtpRequests(), requestsBefore);
        } else {
            ASSERT_GT(settledRtpRequests(), requestsBefore);
            EXPECT_EQ(at<uint8_t>(rtpRequests().back(), 28), c.direction);
        }
        ASSERT_TRUE(ok(call("drop sw")));
    }
    // The inactive details were kept.
    prepare();
    ASSERT_TRUE(ok(call("tx sw 1 20")));
    ASSERT_TRUE(ok(call("configure sw dir=4 pport=7000")));
    const auto lines = displayFrom("sw", "   IP connection params :");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   - peer  UDP port : 7000"), lines.end());
}

struct SlotCaseS {
    const char* what;
    std::vector<std::string> lines;  // after the endpoint is prepared
    bool done;
    long error, conn, ts, ip;
    uint16_t writeWord;  // of the last RTP set-up since the last line began; 0: none
};

TEST_F(IpMediaSwitch, TimeSlotsAndTonesReconnectTheRtpChannel)
{
    const std::vector<SlotCaseS> cases = {
        {"send side twice", {"tx sw 1 20", "tx sw 1 20"}, true, 70, 0, 3, 1, 0},
        {"send side gone while the IP side stays", {"tx sw 1 20", "rx sw 1 21", "untx sw"}, true, 70, 0, 2, 3,
         nowhere},
        {"no access", {"access sw 0 0 0", "switch sw 40 1", "configure sw", "tx sw 1 20"}, false, 44, 0, 0, 0, 0},
        {"a state no side can have", {"state sw 7", "tx sw 1 20"}, false, 70, 0, 7, 0, 0},
        {"tone while the read side is held", {"tone sw 0 9"}, false, 44, 7, 0, 0, 0},
        {"tone change while not connected", {"switch sw 40 1", "configure sw", "change sw 0 9"}, true, 70, 0, 0, 0, 0},
    };
    for (const SlotCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        std::string answer;
        size_t before = 0;
        for (const std::string& line : c.lines) {
            before = settledCommands();
            answer = call(line);
        }
        EXPECT_EQ(ok(answer), c.done) << answer;
        EXPECT_EQ(field(answer, "error"), c.error);
        EXPECT_EQ(field(answer, "conn"), c.conn);
        EXPECT_EQ(field(answer, "ts"), c.ts);
        EXPECT_EQ(field(answer, "ip"), c.ip);
        settledCommands();
        std::vector<DspPeerCommandS> setUps;
        for (const DspPeerCommandS& setUp : commandsOf(0x3F, before))
            if (setUp.words[0] == rtpFunction) setUps.push_back(setUp);
        if (c.writeWord == 0) {
            EXPECT_TRUE(setUps.empty());
        } else {
            ASSERT_EQ(setUps.size(), 1u);
            EXPECT_EQ(setUps[0].words[1], c.writeWord);
        }
        ASSERT_TRUE(ok(call("drop sw")));
    }
    ASSERT_TRUE(board_->exchange().waitForReport(20330));
    const auto refused = reports(20330);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].severity, 'E');
    EXPECT_EQ(refused[0].p1, 7u);
    EXPECT_EQ(refused[0].p3, 0u) << "connecting the send side";
}

struct ToneFailureCaseS {
    const char* what;
    std::vector<std::string> before;  // while the DSP still holds the channel
    std::string line;
    std::string error;
};

TEST_F(IpMediaSwitch, AToneOnAChannelTheDspNoLongerHoldsFailsWithTheIpMediaTerminal)
{
    // The DSP's new registration takes every channel back, the endpoint's
    // RTP channel among them, so that its reconnect is refused.
    const std::vector<ToneFailureCaseS> cases = {
        {"connect", {}, "tone sw 0 9", "error  Connect tone: unable to reconnect IP Media switch"},
        {"change", {"tone sw 0 9"}, "change sw 0 10", "error  Change tone: unable to reconnect IP Media switch"},
        {"disconnect", {"tone sw 0 9"}, "untone sw", "error Disconnect tone: unable to reconnect IP Media switch"},
    };
    for (const ToneFailureCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ok(call("switch sw 40 1")));
        ASSERT_TRUE(ok(call("configure sw")));
        ASSERT_TRUE(ok(call("owner sw 12")));
        ASSERT_TRUE(ok(call("access sw 7 0 1"))) << "the read side stays free for tones";
        ASSERT_TRUE(ok(call("tx sw 1 20")));
        for (const std::string& line : c.before) ASSERT_TRUE(ok(call(line)));
        ASSERT_NO_FATAL_FAILURE(registerDspAgain());
        const size_t before = settledCommands();
        const size_t textsBefore = textCount();
        const std::string answer = call(c.line);
        EXPECT_FALSE(ok(answer)) << answer;
        EXPECT_EQ(field(answer, "error"), 50);
        EXPECT_EQ(field(answer, "conn"), 12) << "the endpoint's own connection";
        EXPECT_EQ(field(answer, "term"), 14);
        settledTraceCount();
        const auto errors = texts(textsBefore);
        EXPECT_NE(std::find(errors.begin(), errors.end(), c.error), errors.end());
        settledCommands();
        EXPECT_TRUE(commandsOf(0x3F, before).empty()) << "nothing set up on the DSP";
        EXPECT_FALSE(ok(call(c.line))) << "the tone marks are kept: the next try fails alike";
        ASSERT_TRUE(ok(call("drop sw")));
    }
}

TEST_F(IpMediaSwitch, DtmfSignsGoIntoTheStreamBothWaysAndAFailureIsStatusOne)
{
    // Without a stream there is no channel to update.
    prepare();
    std::string answer = call("dtmfrx sw 5");
    EXPECT_FALSE(ok(answer));
    EXPECT_EQ(field(answer, "status"), 1);
    EXPECT_EQ(field(answer, "error"), 50);
    EXPECT_EQ(field(answer, "rollback"), 0);

    ASSERT_TRUE(ok(call("tx sw 1 20")));
    ASSERT_TRUE(ok(call("rx sw 1 21")));
    struct SignS {
        const char* line;
    };
    std::vector<uint16_t> words;
    for (const SignS& s : std::vector<SignS>{{"dtmfrx sw 5"}, {"undtmfrx sw"}, {"dtmftx sw 6"}, {"undtmftx sw"}}) {
        SCOPED_TRACE(s.line);
        const size_t before = settledCommands();
        answer = call(s.line);
        ASSERT_TRUE(ok(answer)) << answer;
        EXPECT_EQ(field(answer, "status"), 3);
        settledCommands();
        const auto updates = commandsOf(0x31, before);
        ASSERT_EQ(updates.size(), 1u);
        words.push_back(updates[0].words[1]);
    }
    // Towards the IP party (the high byte), then towards the switching side
    // (the low byte); each stop (tone 62) clears its own byte.
    EXPECT_EQ(words, (std::vector<uint16_t>{0x8500, 0x0000, 0x0086, 0x0000}));
}

TEST_F(IpMediaSwitch, DtmfReceiverOnItsOwnSlotTakesItAndGivesItBack)
{
    prepare();
    ASSERT_TRUE(ok(call("tx sw 1 20")));
    ASSERT_TRUE(ok(call("rx sw 1 21")));
    const size_t before = settledCommands();
    const std::string started = call("receiver sw 1");
    ASSERT_TRUE(ok(started)) << started;
    const size_t own = started.find(" own=");
    ASSERT_NE(own, std::string::npos);
    const std::string ownSlot = started.substr(own + 5, started.find(' ', own + 5) - own - 5);
    ASSERT_NE(ownSlot, "-") << "an own slot although a write slot is there";
    const unsigned highway = std::stoul(ownSlot), slot = std::stoul(ownSlot.substr(ownSlot.find('/') + 1));
    settledCommands();
    bool onOwnSlot = false;
    for (const DspPeerCommandS& setUp : commandsOf(0x3F, before))
        if (setUp.words[0] == rtpFunction) onOwnSlot = setUp.words[1] == ipmediatest__slotWord(highway, slot);
    EXPECT_TRUE(onOwnSlot) << "the stream written into the own slot";

    const std::string stopped = call("unreceiver sw");
    ASSERT_TRUE(ok(stopped));
    EXPECT_NE(stopped.find(" own=- "), std::string::npos) << stopped;
}

// A tone while the receiver holds its own slot tells the IP side both ways
// run; changing or ending that tone tells it nothing more.
TEST_F(IpMediaSwitch, OnlyANewToneBesideTheReceiversOwnSlotIsToldToTheIpSide)
{
    ASSERT_TRUE(ok(call("switch sw 40 1")));
    ASSERT_TRUE(ok(call("configure sw")));
    ASSERT_TRUE(ok(call("access sw 7 0 1"))) << "the read side stays free for tones";
    ASSERT_TRUE(ok(call("tx sw 1 20")));
    const std::string started = call("receiver sw 1");
    ASSERT_TRUE(ok(started)) << started;
    ASSERT_EQ(started.find(" own=- "), std::string::npos) << "an own slot: " << started;
    const size_t requests = settledRtpRequests();
    const std::string tone = call("tone sw 0 9");
    ASSERT_TRUE(ok(tone)) << tone;
    ASSERT_EQ(settledRtpRequests(), requests + 1);
    EXPECT_EQ(at<uint8_t>(rtpRequests().back(), 28), 3) << "two-way";
    ASSERT_TRUE(ok(call("change sw 0 10")));
    ASSERT_TRUE(ok(call("untone sw")));
    EXPECT_EQ(settledRtpRequests(), requests + 1);
}

struct DisplayCaseS {
    const char* what;
    std::string details;
    std::vector<std::string> lines;  // after the endpoint is prepared
    std::string state;
    std::vector<std::string> tail;  // after the telephone-event line
};

TEST_F(IpMediaSwitch, DisplayLinesFollowTheStatesAndTheDetails)
{
    const std::string mki = " tx=crypto:1~AES_CM_128_HMAC_SHA1_32~inline:" + sendKey +
                            "|2^20|1:4 rx=crypto:1~AES_CM_128_HMAC_SHA1_32~inline:" + receiveKey;
    const std::vector<DisplayCaseS> cases = {
        {"configured only", "", {}, "IP: NoWay,  PCM: NoWay", {}},
        {"the receive side", "", {"rx sw 1 21"}, "IP: RxOnlyPCM: RxOnly", {}},
        {"both sides with VAD, comfort noise and RTCP to the peer port",
         " vad=1 cng=1 rtcp=2",
         {"tx sw 1 20", "rx sw 1 21"},
         "IP: TwoWay, PCM: TwoWay",
         {"   - VAD required. Not supported by GuRP!", "   - CNG required. Not supported by GuRP!",
          "   - RTCP required. Not supported by GuRP!"}},
        {"RTCP with extended reports", " rtcp=3", {}, "IP: NoWay,  PCM: NoWay",
         {"   - RTCP required. Not supported by GuRP!"}},
        {"RTCP refused", " rtcp=1", {}, "IP: NoWay,  PCM: NoWay", {}},
        {"a time-slot state no side can have", "", {"state sw 9"}, "IP: NoWay,  PCM: ??", {}},
        {"the send side with SRTP: key lengths only",
         srtp,
         {"tx sw 1 20"},
         "IP: TxOnly, PCM: TxOnly",
         {"   SRTP encryption params :", "   - ArMedCryptoSuiteEnu  : 2", "   - srtp encr. key : 40",
          "   - srtp decr. key : 40", "   - MKI not required for TX", "   - MKI not required for TX"}},
        {"an MKI on the send entry", mki, {}, "IP: NoWay,  PCM: NoWay",
         {"   SRTP encryption params :", "   - ArMedCryptoSuiteEnu  : 2", "   - srtp encr. key : 40",
          "   - srtp decr. key : 40", "   - MKI required for TX. Not supported on GuRP!",
          "   - MKI not required for TX"}},
    };
    for (const DisplayCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.details);
        for (const std::string& line : c.lines) ASSERT_TRUE(ok(call(line))) << line;
        std::vector<std::string> expected = {"   IP connection params :",
                                             "   - state          : " + c.state,
                                             "   - local UDP port : 5004",
                                             "   - local IP addr  : 10.0.0.1",
                                             "   - peer  UDP port : 6004",
                                             "   - peer  IP addr  : 10.0.0.2",
                                             "   - codec          : 1",
                                             "   - frame length   : 20",
                                             "   - aux media attr : 101"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(displayFrom("sw", expected.front()), expected);
        ASSERT_TRUE(ok(call("drop sw")));
    }
}

TEST_F(IpMediaSwitch, BChannelRequestsAreRefused)
{
    prepare();
    const long id = field(call("releaseb sw"), "id");
    ASSERT_TRUE(ok(call("setb sw")));
    ASSERT_TRUE(board_->exchange().waitForReport(20222, 2));
    const auto refused = reports(20222);
    ASSERT_EQ(refused.size(), 2u);
    for (const auto& report : refused) {
        EXPECT_EQ(report.p1, 40u);
        EXPECT_EQ(report.p2, 1u);
        EXPECT_EQ(report.p3, static_cast<uint32_t>(id));
    }
}

TEST_F(IpMediaSwitch, T38RequestCarriesItsValuesInHostOrder)
{
    ASSERT_TRUE(ok(call("t38request")));
    ASSERT_EQ(settledRtpRequests(), 1u);
    const IpPeerBytes request = rtpRequests()[0];
    ASSERT_EQ(request.size(), 32u);
    EXPECT_EQ(at<uint32_t>(request, 0), IsT38SwitchingReqSig);
    EXPECT_EQ(at<uint8_t>(request, 8), 1);
    EXPECT_EQ(at<uint16_t>(request, 10), 0x0203);
    EXPECT_EQ(at<uint16_t>(request, 12), 0x0405);
    EXPECT_EQ(at<uint8_t>(request, 14), 6);
    EXPECT_EQ(at<uint16_t>(request, 16), 0x0708);
    EXPECT_EQ(at<uint16_t>(request, 18), 0x090A);
    EXPECT_EQ(at<uint64_t>(request, 24), 0x0B0C0D0E0F101112ull);
}

}  // namespace
