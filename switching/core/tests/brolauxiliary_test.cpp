// The auxiliary process crAllMainProc: the general call bell's cadences,
// the temperature sensor and the GPIO through the stand-in DSP manager.

#include "support/brolProgram.h"

#include <chrono>

namespace {

const uint32_t answerSig = 0x1D08;
const uint32_t generalCall = 0xD624;

class BrolAuxiliary : public BrolProgramTest {
 protected:
  void SetUp() override
  {
    BrolProgramTest::SetUp();
    if (HasFatalFailure()) return;
    startBoth();
  }

  // The 0x1D08 answer's done byte; -1 without an answer.
  int request(uint32_t sigNo, size_t size = 12, uint32_t field = 0, bool wide = true)
  {
    ExsimBytes bytes = broltest__signal(sigNo, size);
    if (wide)
      broltest__putNet32(bytes, 8, field);
    else
      broltest__putNet16(bytes, 8, static_cast<uint16_t>(field));
    send(aux_, bytes);
    const ExsimBytes answer = receive(answerSig, 8000);
    if (answer.size() != 12) return -1;
    return answer[8];
  }

  void startBell(uint16_t code)
  {
    ExsimBytes bytes = broltest__signal(0x1D01, 12);
    broltest__putNet16(bytes, 10, code);
    send(aux_, bytes);
  }

  std::vector<ExsimBytes> calls() const { return exchange_->received("hdAnaProc", generalCall); }

  size_t count(const std::string& part) const
  {
    size_t n = 0;
    for (const std::string& line : dspLines()) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(BrolAuxiliary, TheTrunkCadenceRingsOnAndOffAsItsTableSays)
{
  startBell(1);
  std::vector<std::chrono::steady_clock::time_point> at;
  size_t seen = 0;
  ASSERT_TRUE(broltest__eventually(
      [&] {
        while (seen < calls().size()) {
          at.push_back(std::chrono::steady_clock::now());
          ++seen;
        }
        return seen >= 5;
      },
      8000));
  const std::vector<ExsimBytes> got = calls();
  const uint8_t expectedOn[] = {1, 0, 1, 0, 1};
  for (size_t i = 0; i < 5; ++i) {
    ASSERT_EQ(got[i].size(), 16u);
    EXPECT_EQ(got[i][12], 1) << "general call";
    EXPECT_EQ(got[i][13], expectedOn[i]) << i;
  }
  const int expectedMs[] = {330, 330, 330, 4000};
  for (size_t i = 0; i < 4; ++i) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at[i + 1] - at[i]).count();
    EXPECT_GE(ms, expectedMs[i] - 60) << i;
    EXPECT_LE(ms, expectedMs[i] + 400) << i;
  }
  send(aux_, broltest__signal(0x1D02, 8));
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() >= 6 && calls().back()[13] == 0; }));
}

TEST_F(BrolAuxiliary, ACodeAboveSixIsReportedAndTheRunningBellGoesOn)
{
  startBell(0);
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() == 1; }));
  startBell(7);
  ASSERT_TRUE(exchange_->waitForReport(20121));
  const auto report = exchange_->reports().back();
  EXPECT_EQ(report.severity, 'W');
  EXPECT_EQ(report.p1, 7u);
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() >= 2; }, 3000)) << "the internal cadence goes on";
  EXPECT_EQ(calls()[1][13], 0);
}

TEST_F(BrolAuxiliary, AStaleCadenceTimeoutIsIgnored)
{
  startBell(0);
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() == 1; }));
  send(aux_, broltest__signal(0x042E, 12));
  ASSERT_TRUE(broltest__eventually([&] { return program_.ramlog().find("bell timeout of no running job") != std::string::npos; }));
  EXPECT_EQ(calls().size(), 1u) << "the cadence did not step early";
  send(aux_, broltest__signal(0x1D02, 8));
  send(aux_, broltest__signal(0x0401, 8));
  ASSERT_TRUE(exchange_->waitForReport(20119));
  EXPECT_EQ(exchange_->reports().back().p2, 4u);
  EXPECT_EQ(exchange_->reports().back().p3, 1u);
  EXPECT_TRUE(broltest__eventually([&] { return calls().size() == 2 && calls()[1][13] == 0; }));
}

TEST_F(BrolAuxiliary, TheSensorIsTakenOnceAndReleased)
{
  EXPECT_EQ(request(0x1D09, 12, 0x4321), 0) << "no sensor held: failed";
  EXPECT_EQ(request(0x1D06), 1);
  EXPECT_EQ(request(0x1D06), 1);
  EXPECT_EQ(count("action=52 "), 1u) << "one allocation";
  EXPECT_EQ(request(0x1D09, 12, 0x4321), 1);
  EXPECT_EQ(count("action=53 number=2 owner=17185 "), 1u) << "the requester travels in the request";
  EXPECT_EQ(request(0x1D07), 1);
  EXPECT_EQ(request(0x1D07), 1);
  EXPECT_EQ(count("action=0 "), 1u);
  dspMode(52, brolTest::dspAnswerFailed);
  EXPECT_EQ(request(0x1D06), 0);
}

TEST_F(BrolAuxiliary, TheGpioGetsTheLowByteOfTheValue)
{
  EXPECT_EQ(request(0x1D0A, 12, 0x1234, false), 1);
  ASSERT_EQ(dspLines().size(), 3u);
  EXPECT_NE(dspLines()[0].find("action=54 "), std::string::npos);
  EXPECT_NE(dspLines()[1].find("action=55 number=2 owner=0 slotId=0 gpio=0x34"), std::string::npos);
  EXPECT_NE(dspLines()[2].find("action=0 "), std::string::npos);
  dspMode(54, brolTest::dspAnswerFailed);
  EXPECT_EQ(request(0x1D0A, 12, 0x1234, false), 0);
  EXPECT_EQ(dspLines().size(), 4u) << "nothing written without a GPIO";
}

TEST_F(BrolAuxiliary, ALateDspAnswerIsNotTakenForTheNextRequest)
{
  dspMode(52, brolTest::dspAnswerLate);
  EXPECT_EQ(request(0x1D06), 0) << "no answer within its limit";
  dspMode(52, brolTest::dspAnswerFailed);
  EXPECT_EQ(request(0x1D06), 0) << "the late positive answer is dropped";
  EXPECT_NE(program_.ramlog().find("dropped an answer to an earlier request"), std::string::npos);
}

TEST_F(BrolAuxiliary, UnknownOperationsAreReported)
{
  send(aux_, broltest__signal(0x1D05, 8));
  ASSERT_TRUE(exchange_->waitForReport(20120));
  const auto report = exchange_->reports().back();
  EXPECT_EQ(report.severity, 'W');
  EXPECT_EQ(report.p2, 0x1Du);
  EXPECT_EQ(report.p3, 5u);
}

}  // namespace
