// Digits of an IP party reach call control as telephone events: a real IP
// media-switch endpoint, configured with or without a payload type for
// telephone events, its DTMF receiver started by call control, and the
// digits the DSP decodes, the RFC 4733 events it detects and the events the
// IP side reports, each as the report it gives (0x039B, 0x039C) or none.

#include "support/brolCalls.h"

#include "ipmediapeers.h"

#include <string>
#include <vector>

namespace broltelephoneevents_test {

using namespace brolCalls;

const uint16_t rtpPort = 50;
const uint8_t rtpType = 22;
const uint32_t channel = 1;
const uint32_t configureIpSig = 0x6C05, startDtmfReceiverSig = 0x6C28;
const uint32_t decodedDigitSig = 0x4708, dspEventSig = 0x474B, ipEventSig = 0x6C53;
const uint32_t digitReportSig = 0x039B, eventReportSig = 0x039C;
const uint16_t noTelephoneEvents = 0xFFFF;
// The RTP channels with and without SRTP the DSP offers once loaded for
// them, and the VoIP mode that takes them.
const size_t rtpChannelsAt = 44, srtpChannelsAt = 46;
const uint8_t g711Srtp = 3;

// 0x6C05 with a peer, G.711 and the payload type of telephone events in
// the auxiliary settings (0xFFFF: none negotiated).
ExsimBytes configureIp(uint16_t payloadType)
{
  ExsimBytes bytes = broltest__signal(configureIpSig, 380);
  broltest__putNet16(bytes, 10, rtpPort);
  broltest__putNet32(bytes, 12, channel);
  broltest__putNet16(bytes, 16, 7000);
  broltest__putNet32(bytes, 20, 0xC0A80001);
  broltest__putNet16(bytes, 24, 7002);
  broltest__putNet32(bytes, 28, 1);   // G.711 A-law
  broltest__putNet32(bytes, 32, 20);  // ms
  broltest__putNet16(bytes, 38, payloadType);
  bytes[96] = 1;  // route status success
  return bytes;
}

ExsimBytes startReceiver()
{
  ExsimBytes bytes = broltest__signal(startDtmfReceiverSig, 28);
  broltest__putNet16(bytes, 10, rtpPort);
  broltest__putNet32(bytes, 12, channel);
  return bytes;  // reply process 0: call control
}

// 0x4708 and 0x474B as the DSP manager reports them: port, channel, value.
ExsimBytes dspReport(uint32_t sigNo, uint32_t value)
{
  ExsimBytes bytes = broltest__signal(sigNo, 24);
  broltest__putNet32(bytes, 12, rtpPort);
  broltest__putNet32(bytes, 16, channel);
  if (sigNo == decodedDigitSig)
    bytes[20] = uint8_t(value);
  else
    broltest__putNet32(bytes, 20, value);
  return bytes;
}

// 0x6C53: the IP side's event, its value the character reported.
ExsimBytes ipEvent(uint32_t value)
{
  ExsimBytes bytes = broltest__signal(ipEventSig, 20);
  broltest__putNet16(bytes, 8, rtpPort);
  broltest__putNet32(bytes, 12, channel);
  broltest__putNet32(bytes, 16, value);
  return bytes;
}

struct ReportCaseS {
  const char* what;
  ExsimBytes report;
  uint32_t sigNo;  // 0: nothing reported
  char digit;
};

class BrolTelephoneEvents : public BrolCallsTest {
 protected:
  ExchangeSimConfigS exchange() const override
  {
    ExchangeSimConfigS config = BrolCallsTest::exchange();
    config.ports[rtpPort] = {rtpType, 0};
    return config;
  }

  DspPeerDspS baseplate() const override
  {
    DspPeerDspS dsp = BrolCallsTest::baseplate();
    dsp.counts[rtpChannelsAt] = 4;
    dsp.counts[srtpChannelsAt] = 2;
    return dsp;
  }

  // The endpoint configured, its receiver started for call control.
  void start(uint16_t payloadType)
  {
    startBoth();
    loadDspFunctions({{1, 1}, {3, 2}, {5, 1}}, g711Srtp);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ipPeers_.start());
    fakeAce("port " + std::to_string(rtpPort) + " real=1");
    send(swi_, allocRequest(rtpPort, channel, rtpType));
    send(swi_, configureIp(payloadType));
    send(swi_, startReceiver());
    barrier();
    ASSERT_TRUE(silent(failureSig, 50)) << "configured and listening";
  }

  // The RTP control process the endpoint tells where its stream runs.
  IpMediaPeersC ipPeers_;

  // The reports call control got of each kind.
  size_t reports(uint32_t sigNo) const { return exchange_->received("xaNcpProc", sigNo).size(); }

  // Each report sent gives its own kind of report with its digit, or none.
  void expectReports(const std::vector<ReportCaseS>& cases)
  {
    for (const ReportCaseS& c : cases) {
      SCOPED_TRACE(c.what);
      const size_t digits = reports(digitReportSig), events = reports(eventReportSig);
      send(swi_, c.report);
      barrier();
      if (c.sigNo != 0) {
        ASSERT_TRUE(exchange_->waitFor("xaNcpProc", c.sigNo, (c.sigNo == digitReportSig ? digits : events) + 1));
      }
      EXPECT_EQ(reports(digitReportSig), digits + (c.sigNo == digitReportSig ? 1 : 0));
      EXPECT_EQ(reports(eventReportSig), events + (c.sigNo == eventReportSig ? 1 : 0));
      if (c.sigNo != 0) {
        EXPECT_EQ(exchange_->received("xaNcpProc", c.sigNo).back(), digitReport(c.sigNo, rtpPort, channel, c.digit));
      }
    }
  }
};

TEST_F(BrolTelephoneEvents, WithEventsNegotiatedDigitsComeOnlyAsEvents)
{
  start(101);
  expectReports({
      {"a decoded tone", dspReport(decodedDigitSig, 5), 0, 0},
      {"event 5 ended", dspReport(dspEventSig, 0x105), eventReportSig, '5'},
      {"event 10 ended", dspReport(dspEventSig, 0x10A), eventReportSig, 'a'},
      {"event 14 ended", dspReport(dspEventSig, 0x10E), eventReportSig, '*'},
      {"event 15 ended", dspReport(dspEventSig, 0x10F), eventReportSig, '#'},
      {"an event not yet ended", dspReport(dspEventSig, 0x005), 0, 0},
      {"an event beyond 15", dspReport(dspEventSig, 0x110), 0, 0},
      {"the IP side's event", ipEvent('7'), eventReportSig, '7'},
  });
  EXPECT_TRUE(exchange_->reportsOf(20266).empty());
}

TEST_F(BrolTelephoneEvents, WithoutEventsDigitsComeAsDecodedTonesOnly)
{
  start(noTelephoneEvents);
  expectReports({
      {"a decoded tone", dspReport(decodedDigitSig, 5), digitReportSig, '5'},
      {"an ended event", dspReport(dspEventSig, 0x105), 0, 0},
      {"the IP side's event", ipEvent('7'), 0, 0},
  });
}

}  // namespace
