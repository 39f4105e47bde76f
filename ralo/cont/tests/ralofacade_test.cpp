// brol's facade RaloAsynchFacadeC, called from the test's own thread as a
// process of the layer: the signals it sends (to a recording stand-in for
// raloContProc), its refusals, its limit, and its answers from the real ralo.

#include "support/raloContTestSupport.h"

#include "RaloAsynchFacadeC.h"
#include "testwait.h"

#include <atomic>

namespace ralofacade_test {

const uint32_t replySig = 0xE214;

OselBytes reply(const OselBytes&) { return testpeers__bytes(replySig, RaloBytes(24)); }

// A stand-in for raloContProc that answers every command with 0xE214.
std::unique_ptr<OselRecordingPeerC> answeringProxy()
{
    std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> rules;
    for (uint32_t sigNo = 0xE205; sigNo <= 0xE20E; ++sigNo) rules.push_back({sigNo, reply});
    for (uint32_t sigNo : {0xE20Fu, 0xE210u, 0xE211u, 0xE212u, 0xE217u}) rules.push_back({sigNo, nullptr});
    return std::make_unique<OselRecordingPeerC>("raloContProc", rules);
}

class RaloFacadeTest : public RaloContTest {};

TEST_F(RaloFacadeTest, OpenCarriesTheCryptoTextAndWrongMinorsSendNothing)
{
    oseltest__becomeLayerMain("crSwiContProc");
    auto proxy = answeringProxy();
    ASSERT_TRUE(proxy->start());
    const std::string text100(100, 'k');
    struct {
        RaloMinorEnu minor;
        std::string text;
        size_t size;
    } const cases[] = {{RaloOpenIpRx, "", 41}, {RaloOpenIpTx, text100, 141}};
    for (const auto& c : cases) {
        ASSERT_TRUE(RaloAsynchFacadeC::sendIpOpenOneWay(c.minor, 3, 4, 0x7F000001, 5004, 0x7F000002, 6006,
                                                        c.text.c_str()));
        const OselBytes sent = proxy->received().back();
        ASSERT_EQ(sent.size(), c.size);
        EXPECT_EQ(ralotest__host32(sent, 0), 0xE200u + c.minor);
        const uint32_t words[] = {3, 4, 0x7F000001, 5004, 0x7F000002, 6006, uint32_t(c.text.size())};
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(ralotest__net32(sent, 8 + 4 * i), words[i]) << i;
        EXPECT_EQ(std::string(sent.begin() + 36, sent.begin() + 36 + c.text.size()), c.text);
        EXPECT_EQ(sent[36 + c.text.size()], 0);
    }
    const size_t before = proxy->received().size();
    EXPECT_FALSE(RaloAsynchFacadeC::sendIpOpenOneWay(RaloCloseIpRx, 3, 4, 1, 2, 3, 4, ""));
    EXPECT_FALSE(RaloAsynchFacadeC::sendIpCloseOneWay(RaloOpenIpRx, 3, 4));
    EXPECT_EQ(proxy->received().size(), before);
    EXPECT_TRUE(RaloAsynchFacadeC::sendIpCloseOneWay(RaloCloseIpTx, 3, 4));
    EXPECT_EQ(proxy->received().back().size(), 16u);
    EXPECT_EQ(ralotest__host32(proxy->received().back(), 0), 0xE20Au);
}

TEST_F(RaloFacadeTest, ConnectAndDisconnectCarryBothEndpointsInArgumentOrder)
{
    oseltest__becomeLayerMain("crSwiContProc");
    auto proxy = answeringProxy();
    ASSERT_TRUE(proxy->start());
    struct {
        bool (*send)(unsigned, unsigned, unsigned, unsigned);
        uint32_t sigNo;
    } const commands[] = {{RaloAsynchFacadeC::sendConnectTwoWay, 0xE20B},
                          {RaloAsynchFacadeC::sendConnectOneWay, 0xE20C},
                          {RaloAsynchFacadeC::sendDisconnectTwoWay, 0xE20D},
                          {RaloAsynchFacadeC::sendDisconnectOneWay, 0xE20E}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command.sigNo);
        EXPECT_TRUE(command.send(0x0102, 3, 0x0405, 6)) << "answered";
        const OselBytes sent = proxy->received().back();
        ASSERT_EQ(sent.size(), 24u);
        EXPECT_EQ(ralotest__host32(sent, 0), command.sigNo);
        const uint32_t words[] = {0x0102, 3, 0x0405, 6};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ralotest__net32(sent, 8 + 4 * i), words[i]) << i;
    }
}

TEST_F(RaloFacadeTest, AllocationOnlyFromTheSwitchingProcess)
{
    oseltest__becomeLayerMain("oselTester");
    auto proxy = answeringProxy();
    ASSERT_TRUE(proxy->start());
    // No switching process yet.
    EXPECT_FALSE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
    // One exists, but the caller is another process.
    OselRecordingPeerC switching("crSwiContProc", {});
    ASSERT_TRUE(switching.start());
    EXPECT_FALSE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
    EXPECT_FALSE(RaloAsynchFacadeC::sendFreeEndPoint(1, 2));
    EXPECT_TRUE(proxy->received().empty());
    // Commands without that condition go out.
    EXPECT_TRUE(RaloAsynchFacadeC::sendConnectOneWay(1, 2, 3, 4));
    EXPECT_EQ(proxy->received().size(), 1u);
}

TEST_F(RaloFacadeTest, SilentProxyGivesFalseAfterTheLimitAndANewOneIsFound)
{
    oseltest__becomeLayerMain("crSwiContProc");
    auto silent = std::make_unique<OselRecordingPeerC>(
        "raloContProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{{0xE205, nullptr}});
    ASSERT_TRUE(silent->start());
    EXPECT_FALSE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
    EXPECT_EQ(silent->received().size(), 1u);
    silent->stop();
    silent.reset();

    auto proxy = answeringProxy();
    ASSERT_TRUE(proxy->start());
    EXPECT_TRUE(RaloAsynchFacadeC::sendAllocateEndPoint(1, 2));
    EXPECT_EQ(proxy->received().size(), 1u);
}

TEST_F(RaloFacadeTest, LateAnswerOfAnExpiredWaitIsDiscarded)
{
    oseltest__becomeLayerMain("crSwiContProc");
    auto expired = std::make_shared<std::atomic<bool>>(false);
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto slow = std::make_unique<OselRecordingPeerC>(
        "raloContProc",
        std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{
            {0xE203,
             [calls, expired](const OselBytes&) {
                 // The first answer is held back until its wait has expired and says enabled; the later ones
                 // say disabled.
                 const bool first = (*calls)++ == 0;
                 if (first) testwait__until([expired] { return expired->load(); }, testwait__patienceMs);
                 RaloBytes payload(20);
                 payload[11] = first ? 2 : 0;
                 return testpeers__bytes(0xE204, payload);
             }},
            {0xE217, nullptr}});
    ASSERT_TRUE(slow->start());
    RaloAsynchFacadeState state = RaloStateDisabled;
    EXPECT_FALSE(RaloAsynchFacadeC::sendGetState(&state));
    *expired = true;
    // The stand-in takes its signals in turn: once it has the one sent
    // after the release, the late answer has been sent to this process.
    RaloAsynchFacadeC::sendIamBrol();
    ASSERT_TRUE(slow->waitFor(2, testwait__patienceMs));
    state = RaloStateEnabled;
    EXPECT_TRUE(RaloAsynchFacadeC::sendGetState(&state));
    EXPECT_EQ(state, RaloStateDisabled);
    EXPECT_FALSE(RaloAsynchFacadeC::sendGetState(nullptr));
}

TEST_F(RaloFacadeTest, AgainstTheRealProxy)
{
    startAll(nullptr);
    oseltest__becomeLayerMain("crSwiContProc");
    unsigned short channels = 7;
    EXPECT_TRUE(RaloAsynchFacadeC::sendGetNoOfActiveChannels(&channels));
    EXPECT_EQ(channels, 0);
    RaloAsynchFacadeState state = RaloStateEnabled;
    EXPECT_TRUE(RaloAsynchFacadeC::sendGetState(&state));
    EXPECT_EQ(state, RaloStateDisabled);
    EXPECT_TRUE(RaloAsynchFacadeC::sendSetEnable(true, 20000, 20999));
    EXPECT_TRUE(RaloAsynchFacadeC::sendGetState(&state));
    EXPECT_EQ(state, RaloStateEnabled);
    EXPECT_TRUE(logged("RALO recv sig: RaloSetEnable=1 PortRange=20000-20999"));

    // Neither waits for an answer.
    RaloAsynchFacadeC::sendStartToLogMediaProxyOutput();
    EXPECT_TRUE(RaloAsynchFacadeC::sendEnableSwiMonTracing(false));
    EXPECT_TRUE(logged("[RALO] recv sig: RaloDisableSwiMonTracing\n"));
    EXPECT_TRUE(recorded("RALO recv sig: <unknown> !!!"));
}

}  // namespace
