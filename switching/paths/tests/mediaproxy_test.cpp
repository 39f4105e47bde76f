// The media-proxy path commanding a raloContProc peer: which command each
// operation sends, with whose RTP port first, and what happens without a
// media proxy; its switching notes while connection tracing is on.

#include "support/pathTestSupport.h"

#include "CrAceIpPhoneC.h"
#include "CrConConnPathMediaProxy.h"
#include "CrConConnectionTracing.h"
#include "CrConErrorC.h"

#include <arpa/inet.h>
#include <functional>

namespace mediaproxy_test {

struct CommandS {
    uint32_t sigNo;
    uint32_t port1, channel1, port2, channel2;
    bool operator==(CommandS const& o) const
    {
        return sigNo == o.sigNo && port1 == o.port1 && channel1 == o.channel1 && port2 == o.port2 &&
               channel2 == o.channel2;
    }
};

std::ostream& operator<<(std::ostream& out, CommandS const& c)
{
    return out << std::hex << c.sigNo << std::dec << " " << c.port1 << "/" << c.channel1 << " " << c.port2 << "/"
               << c.channel2;
}

class MediaProxyPath : public PathTest {
protected:
    // An IP phone whose media runs on an RTP endpoint of the media proxy.
    CrAceC* phone(FakeAcePortSettingsS settings = {})
    {
        CrAceC* p = endpoint(CrAcsTypeIpPhone, settings);
        CrAceC* rtp = endpoint(CrAcsTypeIPMediaProxy);
        dynamic_cast<CrAceIpPhoneC*>(p)->setRtpAce(rtp, rtp->getPortRef(), rtp->getBChannel());
        return p;
    }
    static uint32_t rtpPort(CrAceC* p)
    {
        return static_cast<unsigned short>(dynamic_cast<CrAceIpPhoneC*>(p)->getRtpPortRef());
    }
    std::vector<CommandS> commands()
    {
        std::vector<CommandS> out;
        for (OselBytes const& sig : mediaProxy_->take()) {
            auto net = [&](size_t at) { return ntohl(oseltest__field<uint32_t>(sig, at)); };
            EXPECT_EQ(sig.size(), 24u);
            out.push_back({oseltest__field<uint32_t>(sig, 0), net(8), net(12), net(16), net(20)});
        }
        return out;
    }
};

TEST_F(MediaProxyPath, EachOperationSendsItsCommandWithTheTransmittingPartyFirst)
{
    CrAceC* p1 = phone();
    CrAceC* p2 = phone();
    CrConConnPathC* path = nullptr;
    ASSERT_TRUE(CrConConnPathC::evaluatePath(0x2100, p1, p2, path));
    ASSERT_NE(dynamic_cast<CrConConnPathMediaProxy*>(path), nullptr);
    const uint32_t a = rtpPort(p1), b = rtpPort(p2);
    const uint32_t channel = 2;  // the fake RTP endpoints' channel
    CrConErrorC result;
    ASSERT_TRUE(path->allocate(result));
    struct {
        char const* name;
        std::function<bool()> run;
        CommandS sent;
    } const cases[] = {
        {"connectSend", [&] { return path->connectSend(result, nullptr, 0x2100); }, {0xE20C, a, channel, b, channel}},
        {"disconnectSend", [&] { path->disconnectSend(result); return true; }, {0xE20E, a, channel, b, channel}},
        {"connectReceive", [&] { return path->connectReceive(result, nullptr, 0x2100); },
         {0xE20C, b, channel, a, channel}},
        {"disconnectReceive", [&] { path->disconnectReceive(result); return true; },
         {0xE20E, b, channel, a, channel}},
        {"connectTwoWay", [&] { return path->connectTwoWay(result, nullptr, 0x2100); },
         {0xE20B, a, channel, b, channel}},
        {"disconnect", [&] { path->disconnect(result); return true; }, {0xE20D, a, channel, b, channel}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.run());
        EXPECT_EQ(commands(), std::vector<CommandS>{c.sent});
    }
    EXPECT_FALSE(path->txActive() || path->rxActive() || path->txConnected() || path->rxConnected());
    log();
    EXPECT_TRUE(path->removeAceWriteAccess(p1));
    EXPECT_TRUE(path->restoreAceWriteAccess(p1));
    EXPECT_TRUE(commands().empty()) << "remove and restore leave the proxy alone";
    EXPECT_TRUE(path->deallocate(result));
    delete path;
}

TEST_F(MediaProxyPath, APartyThatDoesNotAllowStillGetsTheCommandSent)
{
    FakeAcePortSettingsS noRead;
    noRead.allowRead = false;
    CrAceC* p1 = phone();
    CrAceC* p2 = phone(noRead);
    CrConConnPathMediaProxy path(0x2200, p1, p2);
    CrConErrorC result;
    log();
    EXPECT_TRUE(path.connectSend(result, nullptr, 0x2200));
    EXPECT_TRUE(path.txActive());
    EXPECT_FALSE(path.txConnected());
    EXPECT_TRUE(log({"connectTxTs", "connectRxTs"}).empty());
    EXPECT_EQ(commands().size(), 1u);
    path.disconnect(result);
}

TEST_F(MediaProxyPath, FailedStepReturnsFalseWithoutUndoingAndSendsNothing)
{
    FakeAcePortSettingsS failing;
    failing.failing = "setReadAccess";
    CrAceC* p1 = phone();
    CrAceC* p2 = phone(failing);
    CrConConnPathMediaProxy path(0x2300, p1, p2);
    CrConErrorC result;
    log();
    EXPECT_FALSE(path.connectSend(result, nullptr, 0x2300));
    EXPECT_TRUE(path.txActive()) << "nothing undone";
    EXPECT_TRUE(log({"resetWriteAccess"}).empty());
    EXPECT_TRUE(commands().empty());
}

TEST_F(MediaProxyPath, WithoutAMediaProxyConnectFailsAndDisconnectGoesOn)
{
    mediaProxy_->stop();
    CrAceC* p1 = phone();
    CrAceC* p2 = phone();
    CrConConnPathMediaProxy path(0x2400, p1, p2);
    CrConErrorC result;
    EXPECT_FALSE(path.connectTwoWay(result, nullptr, 0x2400));
    EXPECT_TRUE(path.txConnected() && path.rxConnected()) << "the endpoints were connected";
    path.disconnect(result);
    EXPECT_FALSE(path.txConnected() || path.rxConnected());
    EXPECT_EQ(names({"disconnectTwoWay"}).size(), 2u);
}

TEST_F(MediaProxyPath, SwitchingNotesWhileConnectionTracingIsOn)
{
    CrAceC* p1 = phone();
    CrAceC* p2 = phone();
    {
        CrConConnPathMediaProxy silent(0x2500, p1, p2);
        CrConErrorC result;
        silent.connectReceive(result, nullptr, 0x2500);
        silent.disconnect(result);
    }
    crConConnectionTracingEnabled = true;
    CrConConnPathMediaProxy path(0x2501, p1, p2);
    CrConErrorC result;
    ASSERT_TRUE(path.connectReceive(result, nullptr, 0x2501));
    path.disconnect(result);
    crConConnectionTracingEnabled = false;
    ASSERT_TRUE(monitor_->waitFor(5));
    settle();
    EXPECT_EQ(traceTexts(0x6E06),
              (std::vector<std::string>{"CrConConnPathMediaProxy::CrConConnPathMediaProxy",
                                        "CrConConnPathMediaProxy::connectReceive", "send connect one way to ralo",
                                        "CrConConnPathMediaProxy::disconnect", "send discconnect two way to ralo"}));
}

}  // namespace
