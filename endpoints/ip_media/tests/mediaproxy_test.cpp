// The media-proxy endpoint in the switching process's thread against the
// real ralo: which directions it opens and closes there, with which crypto
// text, the edge cases of its IP details and time-slot sides, its trace
// records and notes, its dump lines, the B-channel refusals, and an IP
// phone that passes its sides on to it.

#include "support/mediaProxyFixture.h"

#include "CrAceIpPhoneC.h"
#include "CrConChannelEndC.h"
#include "support/oselTestProgram.h"

#include <cstring>
#include <chrono>
#include <functional>
#include <thread>

namespace mediaproxy_test {

using Proxy = CrAceIPMediaProxyC;

const unsigned short localA = 41000, peerA = 42000;
const std::string rxText = proxytest__crypto('A');                // 80 characters
const std::string txText = proxytest__crypto('B', "|2^20|7:2");   // 89 characters

const std::string rxOpen = "RALO recv sig: RaloOpenIpRx", txOpen = "RALO recv sig: RaloOpenIpTx",
                  rxClose = "RALO recv sig: RaloCloseIpRx", txClose = "RALO recv sig: RaloCloseIpTx";

bool connectSend(Proxy& ace, CrConErrorC& result)
{
    bool granted = false;
    return ace.setWriteAccess(result, 0x2100, nullptr, granted) && ace.connectTxTs(result, CrConChannelEndC(0u));
}

bool connectReceive(Proxy& ace, CrConErrorC& result)
{
    bool granted = false;
    return ace.setReadAccess(result, 0x2100, nullptr, granted) && ace.connectRxTs(result, CrConChannelEndC(0u));
}

class MediaProxyEndpoint : public MediaProxyTest {
protected:
    // The commands ralo got since the last call: at least count of them,
    // and whatever follows within a quiet quarter second; a loaded machine
    // may take long for the first.
    std::vector<std::string> commands(size_t count)
    {
        std::vector<std::string> got;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto quietSince = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < limit) {
            for (const std::string& line : raloLines())
                if (line.rfind("RALO recv sig: ", 0) == 0) {
                    got.push_back(line);
                    quietSince = std::chrono::steady_clock::now();
                }
            if (got.size() >= count && std::chrono::steady_clock::now() - quietSince > std::chrono::milliseconds(250))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return got;
    }
};

struct EdgeCaseS {
    const char* what;
    CrIPInformationC info;  // configured first
    bool connected;         // then the send side connected
    std::function<bool(Proxy&, CrConErrorC&)> step;
    bool result;
    CrConErrorC::SwitchingError error;  // 70: none
    std::vector<std::string> sent;      // to ralo by the step
    std::string note;                   // among the step's notes
};

TEST_F(MediaProxyEndpoint, EdgeCasesOfItsDetailsAndSides)
{
    const CrIPInformationC twoWay = proxytest__info(localA, peerA, ArMedDirectionSendReceive, txText, rxText);
    CrIPInformationC otherPeerInactive = twoWay;
    otherPeerInactive.peerUdpPort = peerA + 2;
    otherPeerInactive.mediaDirection = ArMedDirectionInactive;
    CrIPInformationC noRoute = twoWay;
    noRoute.peerUdpPort = peerA + 4;
    noRoute.routeStatusSuccess = false;
    CrIPInformationC noLocalPort = twoWay;
    noLocalPort.localUdpPort = 0;
    CrIPInformationC noCodec = twoWay;
    noCodec.codecType = 0;
    const auto none = CrConErrorC::SwitchingError(70);

    const std::vector<EdgeCaseS> cases = {
        {"configure twice while connected", twoWay, true,
         [&](Proxy& a, CrConErrorC& r) { return a.configureIP(r, twoWay); },
         true, none, {}, " ConfigureIP ignored. IP details are identical to the current ones."},
        {"direction 4 while connected", twoWay, true,
         [&](Proxy& a, CrConErrorC& r) { return a.configureIP(r, otherPeerInactive); }, true, none,
         {rxClose, txClose}, " RTP not connected, local UDP port is undefined"},
        {"direction 1", proxytest__info(localA, peerA, ArMedDirectionSendOnly, txText, rxText), false, connectSend,
         true, none, {rxOpen}, " Connect Media Proxy successful"},
        {"direction 2", proxytest__info(localA, peerA, ArMedDirectionReceiveOnly, txText, rxText), false,
         connectSend, true, none, {txOpen}, " Connect Media Proxy successful"},
        {"direction 0", proxytest__info(localA, peerA, ArMedDirectionUndef, txText, rxText), false, connectSend,
         true, none, {rxOpen, txOpen}, " Connect Media Proxy successful"},
        {"direction 3", twoWay, false, connectSend, true, none, {rxOpen, txOpen}, " Connect Media Proxy successful"},
        {"local port 0", noLocalPort, false, connectSend, true, none, {}, " Connect IP ignored. Undefined IP details"},
        {"a second connect", twoWay, true, connectReceive, true, none, {}, " Reconnect IP Media Proxy start"},
        {"receive side without read access", twoWay, false,
         [](Proxy& a, CrConErrorC& r) { return a.connectRxTs(r, CrConChannelEndC(0u)); }, false,
         CrConErrorC::InternalError, {}, "E Switch object has not allowed rx access"},
        {"update without route", twoWay, true,
         [&](Proxy& a, CrConErrorC& r) { return a.updateIP(r, noRoute, ArMedDirectionSendReceive); }, true, none, {},
         " UpdateIP ignored. Route status != Success"},
        {"DTMF sign toward the party", twoWay, true,
         [](Proxy& a, CrConErrorC& r) {
             CrConDtmfEnum outcome = CrConDtmfEnum(0);
             r.setError(CrConErrorC::InternalError);
             return a.startDtmfSignToTx(r, outcome, crDspToneEnum(5)) && outcome == CrConDtmfDone;
         },
         true, none, {}, ""},
        {"codec 0", noCodec, false, connectSend, false, CrConErrorC::SwitchingError(49), {},
         "E Could not connect the Media Proxy: Codec and/or frame length unspecified"},
    };
    unsigned channel = 10;
    for (const EdgeCaseS& c : cases) {
        SCOPED_TRACE(c.what);
        auto ace = endpoint(++channel);
        CrConErrorC result;
        ASSERT_TRUE(ace->configureIP(result, c.info));
        if (c.connected) {
            ASSERT_TRUE(connectSend(*ace, result));
        }
        commands(c.connected ? 1 : 0);
        notes(ace->id());
        records(ace->id());

        CrConErrorC stepResult;
        EXPECT_EQ(c.step(*ace, stepResult), c.result);
        EXPECT_EQ(stepResult.getError(), c.error == none ? CrConErrorC().getError() : c.error);
        EXPECT_EQ(commands(c.sent.size()), c.sent);
        if (!c.note.empty()) {
            const std::vector<std::string> said = notes(ace->id());
            EXPECT_NE(std::find(said.begin(), said.end(), c.note), said.end()) << testing::PrintToString(said);
        }
    }
}

TEST_F(MediaProxyEndpoint, EachDirectionCarriesItsOwnCryptoText)
{
    // The receive direction decrypts with the receive text, the send
    // direction encrypts with the send text; ralo logs only their lengths.
    struct {
        ArMedDirectionEnu direction;
        int receiveTexts, sendTexts;
    } const cases[] = {{ArMedDirectionSendOnly, 1, 0},
                       {ArMedDirectionReceiveOnly, 0, 1},
                       {ArMedDirectionUndef, 1, 1},
                       {ArMedDirectionSendReceive, 1, 1}};
    const std::string receiveLength = "secure string received (80 characters)";
    const std::string sendLength = "secure string received (89 characters)";
    unsigned channel = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const int receiveBefore = ramlogCount(receiveLength), sendBefore = ramlogCount(sendLength);
        auto ace = endpoint(++channel);
        CrConErrorC result;
        ASSERT_TRUE(ace->configureIP(result, proxytest__info(localA, peerA, c.direction, txText, rxText)));
        ASSERT_TRUE(connectSend(*ace, result));
        EXPECT_TRUE(oseltest__eventually([&] {
            return ramlogCount(receiveLength) - receiveBefore == c.receiveTexts &&
                   ramlogCount(sendLength) - sendBefore == c.sendTexts;
        }));
        EXPECT_EQ(ramlogCount(std::string(40, 'B')) + ramlogCount(std::string(40, 'A')), 0) << "no key in the log";
    }
}

TEST_F(MediaProxyEndpoint, ACryptoTextWithoutItsZeroIsCutAtTheFieldsEnd)
{
    CrIPInformationC info = proxytest__info(localA, peerA, ArMedDirectionSendOnly);
    memset(info.rxCryptoText, 'k', sizeof info.rxCryptoText);
    memset(info.txCryptoText, 'k', sizeof info.txCryptoText);
    auto ace = endpoint(60);
    commands(1);
    CrConErrorC result;
    ASSERT_TRUE(ace->configureIP(result, info));
    const std::vector<ProxyRecordS> traced = records(ace->id());
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.back().type, 20u);
    EXPECT_EQ(traced.back().text1, "0") << "no crypto attribute, no key";
    ASSERT_TRUE(connectSend(*ace, result));
    EXPECT_EQ(commands(1), (std::vector<std::string>{rxOpen}));
    EXPECT_TRUE(oseltest__eventually([&] { return ramlogCount("secure string received (139 characters)") == 1; }));
    // The same unterminated texts again: details found identical.
    notes(ace->id());
    ASSERT_TRUE(ace->configureIP(result, info));
    EXPECT_EQ(notes(ace->id()),
              (std::vector<std::string>{" ConfigureIP ignored. IP details are identical to the current ones."}));
}

TEST_F(MediaProxyEndpoint, AnIpPhoneOpensAndClosesItsAttachedProxysDirections)
{
    auto proxy = endpoint(30);
    CrConErrorC result;
    ASSERT_TRUE(proxy->configureIP(result, proxytest__info(localA, peerA, ArMedDirectionSendReceive, txText, rxText)));
    // The proxy's own allocation may reach ralo late: taken before the phone's.
    std::vector<std::string> made;
    EXPECT_TRUE(oseltest__eventually([&] {
        for (const std::string& line : raloLines()) made.push_back(line);
        return std::find(made.begin(), made.end(), "RALO recv sig: RaloAllocEndpoint") != made.end();
    }, 30000));
    commands(0);
    {
        // A SIP phone: nothing goes to the phones' control process.
        CrAceIpPhoneC phone(SmPortReferenceC(2), 30, CrAceProtocolEnum(2), SmCountryEnum());
        phone.setRtpAce(proxy.get(), proxy->getPortRef(), proxy->getBChannel());
        bool granted = false;
        ASSERT_TRUE(phone.setWriteAccess(result, 0x2200, nullptr, granted));
        ASSERT_TRUE(phone.setReadAccess(result, 0x2200, nullptr, granted));
        ASSERT_TRUE(phone.connectTxTs(result, CrConChannelEndC(0u)));
        EXPECT_EQ(commands(2), (std::vector<std::string>{rxOpen, txOpen})) << "the proxy opened both directions";
        ASSERT_TRUE(phone.connectRxTs(result, CrConChannelEndC(0u)));
        EXPECT_EQ(phone.connState(), 1u);
        EXPECT_EQ(proxy->connState(), 1u);
        EXPECT_EQ(commands(0), std::vector<std::string>{}) << "already open";
        ASSERT_TRUE(phone.disconnectTwoWay(result));
        EXPECT_EQ(phone.connState(), 0u);
        EXPECT_EQ(commands(0), std::vector<std::string>{}) << "the proxy keeps its directions open";
    }
    // The phone went first: the proxy's end no longer reaches it.
    proxy.reset();
    const std::vector<std::string> closed = commands(3);
    EXPECT_NE(std::find(closed.begin(), closed.end(), rxClose), closed.end());
    EXPECT_NE(std::find(closed.begin(), closed.end(), txClose), closed.end());
}

}  // namespace
