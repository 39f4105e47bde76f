// What the media-proxy endpoint tells the switch monitor: its state records
// with key lengths only, the notes of a configure request, the MKI dump
// lines (also while tracing is off), its dump lines, and the error report
// of a B-channel operation.

#include "support/mediaProxyFixture.h"

#include "CrConChannelEndC.h"

#include <algorithm>
#include <functional>

namespace mediaproxytrace_test {

const unsigned short localPort = 43000, peerPort = 44000;
const std::string txText = proxytest__crypto('B', "|2^20|7:2");
const std::string rxText = proxytest__crypto('C');

CrIPInformationC details()
{
    CrIPInformationC info = proxytest__info(localPort, peerPort, ArMedDirectionSendReceive, txText, rxText);
    info.auxiliary.telEventSupported = false;
    info.auxiliary.telEventPayloadType = 101;
    info.auxiliary.voiceActivityDetection = true;
    info.auxiliary.rtcpHandling = ArMedAuxiliary::RtcpToPeerPort;
    info.auxiliary.rtcpIpAddr = 0x0A000009;
    info.auxiliary.rtcpPort = 5001;
    info.auxiliary.rtcpInterval = 5;
    return info;
}

bool has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool showsAKey(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        for (char fill : {'B', 'C'})
            if (line.find(std::string(40, fill)) != std::string::npos) return true;
    return false;
}

class MediaProxyTrace : public MediaProxyTest {};

TEST_F(MediaProxyTrace, RecordsNotesAndDumpShowKeyLengthsNeverKeys)
{
    auto ace = endpoint(1);
    const unsigned short id = ace->id();
    notes(id);
    records(id);
    dumps();
    CrConErrorC result;
    ASSERT_TRUE(ace->configureIP(result, details()));
    const std::vector<unsigned> values = {localPort, 0x7F000001, peerPort, 8, 20, 101, 1, 1};
    std::vector<ProxyRecordS> got = records(id);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, 20u);
    EXPECT_EQ(got[0].values, values);
    EXPECT_EQ(got[0].text1, "40");
    EXPECT_EQ(got[0].text2, "40");
    EXPECT_EQ(notes(id), (std::vector<std::string>{" VAD : yes, CNG : no",
                                                  " RTCP: standard reports, IP addr.: 10.0.0.9:5001interval: 5 sec",
                                                  " MKI not required for RX"}));
    EXPECT_EQ(dumps(), (std::vector<std::string>{" MKI TX size: 2, value: 0007, lifetime: 2^20"}));
    EXPECT_TRUE(ace->telephoneEventsSupported()) << "a payload type makes the events supported";

    // The send side connects: state 1 with the held details.
    bool granted = false;
    ASSERT_TRUE(ace->setWriteAccess(result, 0x2200, nullptr, granted));
    ASSERT_TRUE(ace->connectTxTs(result, CrConChannelEndC(0u)));
    got = records(id);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().type, 18u);
    EXPECT_EQ(got.back().values, values);
    EXPECT_EQ(got.back().text1, "40");
    EXPECT_EQ(notes(id), (std::vector<std::string>{" Connect IP Media Proxy start",
                                                  " send IP open one way (RaloOpenIpRx) to ralo",
                                                  " send IP open one way (RaloOpenIpRx) to ralo succeed",
                                                  " send IP open one way (RaloOpenIpTx) to ralo",
                                                  " send IP open one way (RaloOpenIpTx) to ralo succeed",
                                                  " Connect Media Proxy successful"}));

    ace->display();
    const std::vector<std::string> shown = dumps();
    const std::vector<std::string> own = {"   IP connection params :",
                                          "   - state          : IP: TxOnly, ",
                                          "   - local IP addr  : 127.0.0.1",
                                          "   - local UDP port : 43000",
                                          "   - peer  IP addr  : 127.0.0.1",
                                          "   - peer  UDP port : 44000",
                                          "   - codec          : 8",
                                          "   - frame length   : 20",
                                          "   - aux media attr : 101",
                                          "   - VAD            : enabled",
                                          "   - CNG            : disabled",
                                          "   - RTCP           : standard reports",
                                          "   - RTCP  IP addr  : 10.0.0.9",
                                          "   - RTCP  UDP port : 5001",
                                          "   - RTCP  interval : 5 sec",
                                          "   SRTP encryption params :",
                                          "   - ArMedCryptoSuiteEnu  : 1",
                                          "   - srtp encr. key : 40",
                                          "   - srtp decr. key : 40",
                                          "   - MKI size TX    : 2",
                                          "   - MKI value TX   : 7",
                                          "   - Lifetime TX    : 2^20",
                                          "   - MKI not required for RX"};
    ASSERT_GT(shown.size(), own.size()) << "the base's lines come first";
    EXPECT_EQ(std::vector<std::string>(shown.end() - long(own.size()), shown.end()), own);
    EXPECT_FALSE(showsAKey(shown));

    // The disconnect: record 10, then the NoWay record without values.
    ASSERT_TRUE(ace->disconnectIpMedia());
    got = records(id);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, 10u);
    EXPECT_EQ(got[1].type, 19u);
    EXPECT_EQ(got[1].values, std::vector<unsigned>(8, 0));
    EXPECT_EQ(got[1].text1, "");
    EXPECT_EQ(notes(id), (std::vector<std::string>{" Disconnect Media Proxy", " send IP close RX to ralo",
                                                  " send IP close RX to ralo succed", " send IP close TX to ralo",
                                                  " send IP close TX to ralo suceed"}));
}

TEST_F(MediaProxyTrace, TheMkiDumpGoesOutAlsoWhileTracingIsOff)
{
    CrAcsC::setTracing(false);
    auto ace = endpoint(2);
    dumps();
    CrConErrorC result;
    ASSERT_TRUE(ace->configureIP(result, details()));
    EXPECT_EQ(dumps(), (std::vector<std::string>{" MKI TX size: 2, value: 0007, lifetime: 2^20"}));
    EXPECT_TRUE(notes(ace->id()).empty());
    EXPECT_TRUE(records(ace->id()).empty());
}

TEST_F(MediaProxyTrace, BChannelOperationsAreRefusedWithAReport)
{
    auto ace = endpoint(3);
    const unsigned short id = ace->id();
    notes(id);
    records(id);
    struct {
        const char* what;
        std::function<void()> run;
        unsigned record;
        std::string error;
    } const cases[] = {
        {"release", [&] { ace->releaseBChannel(); }, 50, "E Cannot release B channel on the Media Proxy"},
        {"set", [&] { ace->setBChannel(9); }, 48, "E Cannot set B channel on the Media Proxy"},
    };
    size_t reports = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        ASSERT_TRUE(exchange_->waitForReport(20222, ++reports));
        const ExchangeSimC::ReportS report = exchange_->reports().back();
        EXPECT_EQ(report.severity, 'E');
        EXPECT_EQ(report.p1, 1u);
        EXPECT_EQ(report.p2, 3u) << "the channel is kept";
        EXPECT_EQ(report.p3, id);
        const std::vector<ProxyRecordS> got = records(id);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].type, c.record);
        EXPECT_TRUE(has(notes(id), c.error));
    }
    EXPECT_EQ(ace->getBChannel(), 3u);
}

TEST_F(MediaProxyTrace, ToneAndDtmfReceiverTouchOnlyTheProxyAndTheRegistration)
{
    auto ace = endpoint(4);
    const unsigned short id = ace->id();
    CrConErrorC result;
    ASSERT_TRUE(ace->configureIP(result, details()));
    records(id);
    // A tone opens the directions: the proxy carries the tone's party.
    ASSERT_TRUE(ace->connectTone(result, CrConTimeSlotC(1, 9), crDspAttenuationEnum(0)));
    ASSERT_TRUE(ace->disconnectTone(result));
    EXPECT_FALSE(ace->isTxDirectionInUse());
    ASSERT_TRUE(ace->startDtmfReceiver(result, SmPortReferenceC(1), 4, ArSigSwitchProcessIdEnu(5), SmPortReferenceC(7),
                                       8, true, false, false));
    EXPECT_TRUE(ace->isTxDirectionInUse()) << "the receiver is marked active";
    ASSERT_TRUE(ace->stopDtmfReceiver(result));
    EXPECT_FALSE(ace->isTxDirectionInUse());
    std::vector<unsigned> types;
    for (const ProxyRecordS& record : records(id)) types.push_back(record.type);
    EXPECT_EQ(types, (std::vector<unsigned>{34, 16, 36, 52, 53}));
}

}  // namespace
