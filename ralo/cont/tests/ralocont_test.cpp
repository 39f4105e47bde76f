// raloContProc among raw peers: enable state and its reports, run-time
// data, the system manager's broadcasts, trace records to the switch
// monitor, and the stop.

#include "support/raloContTestSupport.h"

namespace ralocont_test {

const uint32_t setEnable = 0xE201, replySetEnable = 0xE202, getRunTimeData = 0xE203, replyRunTimeData = 0xE204;
const uint32_t enableTracing = 0xE20F, disableTracing = 0xE210, iamBrol = 0xE217;
const uint32_t enabled = 0xE215, disabled = 0xE216;

// Payload from byte 4: the unused word, then the fields.
RaloBytes fields(std::initializer_list<RaloBytes> parts)
{
    RaloBytes bytes(4);
    for (const RaloBytes& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

RaloBytes enableFields(uint32_t enable, uint16_t first, uint16_t last)
{
    return fields({ralotest__net32Bytes(enable), {uint8_t(first >> 8), uint8_t(first), uint8_t(last >> 8), uint8_t(last)}});
}

TEST_F(RaloContTest, AnnouncementReportsStateAndEnableReportsChange)
{
    startAll();
    send(iamBrol, 8);
    EXPECT_EQ(wait(disabled).size(), 8u);
    EXPECT_TRUE(logged("RALO BrolProcId=0x"));

    send(setEnable, 16, enableFields(1, 10000, 10999));
    const RaloBytes reply = wait(replySetEnable);
    ASSERT_EQ(reply.size(), 16u);
    EXPECT_EQ(ralotest__net32(reply, 8), 0u);
    EXPECT_EQ(ralotest__net32(reply, 12), 1u);
    EXPECT_EQ(wait(enabled).size(), 8u);
    EXPECT_TRUE(logged("RALO recv sig: RaloSetEnable=1 PortRange=10000-10999"));
    EXPECT_TRUE(logged("RALO send sig: RaloReplySetEnable => true"));

    send(setEnable, 16, enableFields(0, 1, 2));
    EXPECT_EQ(ralotest__net32(wait(replySetEnable), 12), 0u);
    EXPECT_EQ(wait(disabled).size(), 8u);
}

TEST_F(RaloContTest, EnableWithoutAnnouncementSendsNoReportAndRunTimeDataFollowsState)
{
    startAll();
    struct {
        uint32_t enable;
        uint32_t state;
    } const cases[] = {{0, 0}, {7, 2}, {0, 0}};
    for (const auto& c : cases) {
        send(setEnable, 16, enableFields(c.enable, 0, 0));
        EXPECT_EQ(ralotest__net32(wait(replySetEnable), 12), c.enable);
        send(getRunTimeData, 8);
        const RaloBytes data = wait(replyRunTimeData);
        ASSERT_EQ(data.size(), 24u);
        EXPECT_EQ(ralotest__net32(data, 8), 0u);
        EXPECT_EQ(ralotest__net32(data, 12), c.state);
        EXPECT_EQ(ralotest__net32(data, 16), 0u);
        EXPECT_EQ(ralotest__net32(data, 20), 8u);
    }
    EXPECT_TRUE(wait(enabled, 300).empty());
    EXPECT_TRUE(wait(disabled, 300).empty());
}

TEST_F(RaloContTest, SystemManagerSubscriptionsAndQoS)
{
    startAll();
    EXPECT_TRUE(logged("RaloContC::handleStartupComplete\n"));
    // Subscribed to 0xCE1A, to 0x2605 at the start, then 0xCE1A given up.
    ASSERT_TRUE(systemManager_->waitFor(3));
    std::vector<std::pair<uint32_t, uint32_t>> subscriptions;
    for (const OselBytes& got : systemManager_->received())
        subscriptions.push_back({ralotest__host32(got, 0), ralotest__net32(got, 8)});
    EXPECT_EQ(subscriptions, (std::vector<std::pair<uint32_t, uint32_t>>{
                                 {0xCE1D, 0xCE1A}, {0xCE1D, 0x2605}, {0xCE1E, 0xCE1A}}));

    struct {
        uint8_t dscp;
        const char* line;
    } const cases[] = {{46, "myDscpValue 0xB8\n"}, {0xFF, "myDscpValue 0xFC\n"}, {0, "myDscpValue 0x00\n"}};
    for (const auto& c : cases) {
        send(0x2605, 15, fields({{0, 0, 0, 0, 0, 0, c.dscp}}));
        EXPECT_TRUE(logged(c.line)) << c.line;
    }
    // Without its DSCP byte the update changes nothing.
    const int before = count("handleUpdateQoSSettings");
    send(0x2605, 14, fields({{0, 0, 0, 0, 0, 46}}));
    send(getRunTimeData, 8);
    wait(replyRunTimeData);
    EXPECT_EQ(count("handleUpdateQoSSettings"), before);
}

TEST_F(RaloContTest, TraceRecordsToTheSwitchMonitorUntilSwitchedOff)
{
    startAll();
    // The bounced attach is answered to the monitor.
    EXPECT_TRUE(ralotest__eventually([&] { return !records(0x6E16).empty(); }));
    EXPECT_TRUE(logged("[RALO] (inSigP == SwitchMonAttachObserver)\n"));
    send(getRunTimeData, 8);
    EXPECT_TRUE(recorded("RALO recv sig: RaloGetRunTimeData"));
    EXPECT_TRUE(recorded("==>  handleSig START  "));

    send(disableTracing, 8);
    EXPECT_TRUE(recorded("RALO recv sig: RaloDisableSwiMonTracing"));
    EXPECT_TRUE(logged("[RALO] recv sig: RaloDisableSwiMonTracing\n"));
    const size_t before = records(0x6E0D).size();
    send(getRunTimeData, 8);
    wait(replyRunTimeData);
    send(0xE2AA, 8);
    send(getRunTimeData, 8);
    wait(replyRunTimeData);
    EXPECT_EQ(records(0x6E0D).size(), before);

    send(enableTracing, 8);
    EXPECT_TRUE(recorded("RALO recv sig: RaloEnableSwiMonTracing"));
    send(0xE2AA, 8);
    EXPECT_TRUE(recorded("RALO recv sig: <unknown> !!!"));
}

TEST_F(RaloContTest, UnacknowledgedRecordsEndInDataMissingUntilTheAcknowledgement)
{
    startAll();
    ASSERT_TRUE(ralotest__eventually([&] { return !records(0x6E16).empty(); }));
    // Each request gives two records.
    for (int i = 0; i < 320; ++i) {
        send(getRunTimeData, 8);
        ASSERT_FALSE(wait(replyRunTimeData).empty());
    }
    ASSERT_TRUE(ralotest__eventually([&] { return records(0x6E0A).size() == 1; }));
    EXPECT_EQ(recordText(records(0x6E0A)[0]), "Data missing at this point ....");
    EXPECT_EQ(records(0x6E0D).size(), 601u);
    send(getRunTimeData, 8);
    wait(replyRunTimeData);
    EXPECT_EQ(records(0x6E0D).size(), 601u);
    EXPECT_EQ(records(0x6E0A).size(), 1u);

    send(0x6E15, 8);
    send(getRunTimeData, 8);
    wait(replyRunTimeData);
    EXPECT_TRUE(ralotest__eventually([&] { return records(0x6E0D).size() == 603u; }));
}

TEST_F(RaloContTest, SigTermStopsTheProxy)
{
    startAll();
    send(getRunTimeData, 8);
    wait(replyRunTimeData);
    EXPECT_EQ(ralo_.terminate(), 0);
    const std::string log = ralo_.ramlog();
    EXPECT_NE(log.find("[RALO] Stop Media Proxy\n"), std::string::npos);
    EXPECT_NE(log.find("[RALO] Media Proxy stopped successfully\n"), std::string::npos);
}

}  // namespace
