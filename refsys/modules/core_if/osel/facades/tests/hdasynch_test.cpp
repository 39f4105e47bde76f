// The asynchronous hardware facades: record layouts as the driver
// processes (test peers) receive them, and the H2M highway configuration
// as it comes back.

#include "support/oselLayerProcess.h"

#include "HdCmpMainAsynchFacadeC.h"
#include "HdCmpQuovaAsynchFacadeC.h"
#include "HdPrtPortAsynchFacadeC.h"

#include <gtest/gtest.h>

namespace hdasynch_test {

using Answers = std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>;

// A driver that takes the given signal numbers without answering.
Answers silent(std::initializer_list<uint32_t> numbers) {
  Answers answers;
  for (uint32_t number : numbers) answers.push_back({number, nullptr});
  return answers;
}

const long long port = 0x0102030405060708LL;

class HdAsynch : public OselLayerProcessTest {};

TEST_F(HdAsynch, H2mHighwayConfigurationComesBackWhole) {
  OselBytes config(176, 0);
  const uint32_t sigNo = 0xB601;
  memcpy(config.data(), &sigNo, 4);
  config[8] = 1;
  for (int i = 0; i < 5; ++i) config[9 + i] = static_cast<uint8_t>(0xA0 + i);
  config[14] = 5;
  config[15] = 32;
  for (int i = 0; i < 160; ++i) config[16 + i] = static_cast<uint8_t>(i);
  OselRecordingPeerC main("hdCmpMainProc", {{0xB601, [config](const OselBytes&) { return config; }}});
  ASSERT_TRUE(main.start());

  HwRequestH2mHighwayConfigS answer{};
  ASSERT_TRUE(HdCmpMainAsynchFacadeC::sendAndWaitRetrieveH2mHwTsConfig(answer));
  EXPECT_EQ(OselBytes(reinterpret_cast<uint8_t*>(&answer), reinterpret_cast<uint8_t*>(&answer) + 176), config);
  EXPECT_EQ(answer.valid, 1);
  EXPECT_EQ(answer.config[4], 0xA4);
  EXPECT_EQ(answer.highwayCount, 5);
  EXPECT_EQ(answer.slotsPerHighway, 32);
  EXPECT_EQ(answer.table[1][0], 32);  // highway-major
  EXPECT_EQ(answer.table[4][31], 159);

  const std::vector<OselBytes> requests = main.received();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].size(), 176u);
  EXPECT_EQ(oseltest__field<uint32_t>(requests[0], 0), 0xB601u);
}

TEST_F(HdAsynch, ShortConfigurationAnswerIsNeverValid) {
  OselBytes shortAnswer = {0x01, 0xB6, 0, 0, 0, 0, 0, 0};
  OselRecordingPeerC main("hdCmpMainProc", {{0xB601, [shortAnswer](const OselBytes&) { return shortAnswer; }}});
  ASSERT_TRUE(main.start());
  HwRequestH2mHighwayConfigS answer;
  memset(&answer, 0xEE, sizeof answer);
  ASSERT_TRUE(HdCmpMainAsynchFacadeC::sendAndWaitRetrieveH2mHwTsConfig(answer));
  EXPECT_EQ(answer.sigNo, 0xB601u);
  EXPECT_EQ(answer.valid, 0);
  EXPECT_EQ(answer.table[4][31], 0);
}

TEST_F(HdAsynch, FskDataCarriesItsFieldsAndDataBehindTheHeader) {
  OselRecordingPeerC ana("hdAnaProc", silent({0xD616}));
  ASSERT_TRUE(ana.start());
  const unsigned char data[10] = {'F', 'S', 'K', 3, 4, 5, 6, 7, 8, 9};
  ASSERT_TRUE(HdPrtPortAsynchFacadeC::sendAnaFxsSendFskData(port, 0x1112, 0x2122, 0x31323334, true, 10, data, false));
  ASSERT_TRUE(ana.waitFor(1));
  const OselBytes got = ana.received()[0];
  ASSERT_EQ(got.size(), 42u);
  EXPECT_EQ(oseltest__field<uint32_t>(got, 0), 0xD616u);
  EXPECT_EQ(oseltest__field<long long>(got, 8), port);
  EXPECT_EQ(oseltest__field<uint16_t>(got, 18), 0x1112);
  EXPECT_EQ(oseltest__field<uint16_t>(got, 20), 0x2122);
  EXPECT_EQ(oseltest__field<uint32_t>(got, 24), 0x31323334u);
  EXPECT_EQ(got[28], 1);
  EXPECT_EQ(got[29], 0);
  EXPECT_EQ(got[30], 10);
  EXPECT_EQ(OselBytes(got.begin() + 31, got.end() - 1), OselBytes(data, data + 10));
}

TEST_F(HdAsynch, PortCommandsCarryHandleAndFlags) {
  OselRecordingPeerC ana("hdAnaProc", silent({0xD608, 0xD610, 0xD613, 0xD617, 0xD619, 0xD61B, 0xD61D, 0xD624,
                                              0xD625, 0xD626}));
  ASSERT_TRUE(ana.start());
  using A = HdPrtPortAsynchFacadeC;
  EXPECT_TRUE(A::sendAnaChangeAttenuationForTesting(port, true, false, true, true));
  EXPECT_TRUE(A::sendAnaFxoChangeAcImpedance(port, true));
  EXPECT_TRUE(A::sendAnaFxoSwitchFpgaDtmfDetector(port, false, true));
  EXPECT_TRUE(A::sendAnaFxsStopSendFskData(port));
  EXPECT_TRUE(A::sendAnaFxsNormalOrReversePolarityFeed(port, true));
  EXPECT_TRUE(A::sendAnaFxsLowVoltageMwi(port, true));
  EXPECT_TRUE(A::sendAnaFxsHighVoltageMwi(port, true));
  EXPECT_TRUE(A::sendAnaFxsGeneralCall(0x42, true));
  EXPECT_TRUE(A::showApiObjectDump(port));
  EXPECT_FALSE(A::selectApiDebugOutput(port, 'x'));
  EXPECT_TRUE(A::selectApiDebugOutput(port, '0'));
  EXPECT_TRUE(A::selectApiDebugOutput(port, '7'));
  ASSERT_TRUE(ana.waitFor(11));
  const std::vector<OselBytes> got = ana.received();
  ASSERT_EQ(got.size(), 11u);

  const struct {
    uint32_t sigNo;
    size_t size;
    OselBytes flags;  // from byte 16
  } expected[] = {
      {0xD608, 24, {1, 0, 1, 1}}, {0xD610, 24, {1}}, {0xD613, 24, {0, 1}}, {0xD617, 16, {}},
      {0xD619, 24, {1}},          {0xD61B, 24, {1}}, {0xD61D, 24, {1}},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(oseltest__field<uint32_t>(got[i], 0), expected[i].sigNo);
    EXPECT_EQ(got[i].size(), expected[i].size);
    EXPECT_EQ(oseltest__field<long long>(got[i], 8), port);
    EXPECT_EQ(OselBytes(got[i].begin() + 16, got[i].begin() + 16 + expected[i].flags.size()), expected[i].flags);
  }
  const OselBytes& generalCall = got[7];
  EXPECT_EQ(oseltest__field<uint32_t>(generalCall, 0), 0xD624u);
  EXPECT_EQ(generalCall.size(), 16u);
  EXPECT_EQ(generalCall[12], 0x42);
  EXPECT_EQ(generalCall[13], 1);
  EXPECT_EQ(oseltest__field<uint32_t>(got[8], 0), 0xD625u);
  EXPECT_EQ(oseltest__field<long long>(got[8], 8), port);
  // 'x' sent nothing: the next two are the levels of '0' and '7'.
  for (size_t i : {9, 10}) {
    EXPECT_EQ(oseltest__field<uint32_t>(got[i], 0), 0xD626u);
    EXPECT_EQ(got[i].size(), 24u);
    EXPECT_EQ(oseltest__field<long long>(got[i], 8), port);
  }
  EXPECT_EQ(oseltest__field<uint32_t>(got[9], 16), 10u);
  EXPECT_EQ(oseltest__field<uint32_t>(got[10], 16), 7u);
}

TEST_F(HdAsynch, DumpTracingAndRtpTriggerCommands) {
  OselRecordingPeerC switching("hdCmpSwitchingProc", silent({0x6E0B}));
  OselRecordingPeerC quova("hdCmpQuovaProc", silent({0x6E0E, 0x6E10}));
  OselRecordingPeerC main("hdCmpMainProc", silent({0xC801, 0xC802}));
  ASSERT_TRUE(switching.start() && quova.start() && main.start());
  EXPECT_TRUE(HdCmpSwitchingDeviceAsynchFacadeC::sendDumpConnection(0xAB, true));
  EXPECT_TRUE(HdCmpQuovaAsynchFacadeC::sendDumpConnection(0xCD, false));
  EXPECT_TRUE(HdCmpQuovaAsynchFacadeC::sendSetTracing(true));
  EXPECT_TRUE(HdCmpMainAsynchFacadeC::sendHdRtpTriggerStart());
  EXPECT_TRUE(HdCmpMainAsynchFacadeC::sendHdRtpTriggerStop());
  ASSERT_TRUE(switching.waitFor(1) && quova.waitFor(2) && main.waitFor(2));

  const OselBytes dump = switching.received()[0];
  ASSERT_EQ(dump.size(), 32u);
  EXPECT_EQ(oseltest__field<uint32_t>(dump, 0), 0x6E0Bu);
  EXPECT_EQ(oseltest__field<uint16_t>(dump, 28), 0xAB);
  EXPECT_EQ(dump[30], 1);
  const std::vector<OselBytes> q = quova.received();
  EXPECT_EQ(oseltest__field<uint32_t>(q[0], 0), 0x6E0Eu);
  EXPECT_EQ(oseltest__field<uint16_t>(q[0], 28), 0xCD);
  EXPECT_EQ(q[0][30], 0);
  EXPECT_EQ(oseltest__field<uint32_t>(q[1], 0), 0x6E10u);
  EXPECT_EQ(q[1].size(), 32u);
  EXPECT_EQ(q[1][31], 1);
  const std::vector<OselBytes> m = main.received();
  EXPECT_EQ(oseltest__field<uint32_t>(m[0], 0), 0xC801u);
  EXPECT_EQ(oseltest__field<uint32_t>(m[1], 0), 0xC802u);
  EXPECT_EQ(m[0].size(), 8u);
}

}  // namespace
