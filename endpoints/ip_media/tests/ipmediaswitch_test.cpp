// The IP media-switch endpoint made for real in the switching thread, with
// brol's DSP manager, the RTP control process and the switch monitor's
// records: the RTP resource between the endpoint's slots, the request that
// tells where the stream runs, the state records, time slots, tones and DTMF.

#include "support/ipMediaFixture.h"

#include "IsRtpSignalServiceC.h"

#include <algorithm>

namespace {

// Base64 of 30 bytes: a key no trace may ever show.
const std::string sendKey = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd";
const std::string receiveKey = "ZGVmZ2hpamtsbW5vcHFyc3R1dnd4eXp7fH1+f4CB";
const std::string srtp = " tx=crypto:1~AES_CM_128_HMAC_SHA1_32~inline:" + sendKey +
                         " rx=crypto:1~AES_CM_128_HMAC_SHA1_32~inline:" + receiveKey;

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
};

}  // namespace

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
