// The auxiliary process crAllMainProc: the general call bell's cadences,
// the temperature sensor and the GPIO through the stand-in DSP manager.

#include "support/brolCadence.h"
#include "support/brolProgram.h"

#include <array>
#include <cctype>
#include <chrono>

namespace brolauxiliary_test {

const uint32_t answerSig = 0x1D08;
const uint32_t generalCall = 0xD624;

class BrolAuxiliaryBase : public BrolStartedTest {
 protected:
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

  // The time just before the request went out.
  std::chrono::steady_clock::time_point startBell(uint16_t code)
  {
    ExsimBytes bytes = broltest__signal(0x1D01, 12);
    broltest__putNet16(bytes, 10, code);
    const auto sent = std::chrono::steady_clock::now();
    send(aux_, bytes);
    return sent;
  }

  std::vector<ExsimBytes> calls() const { return exchange_->received("hdAnaProc", generalCall); }

  // The bell's state (1 on, 0 off) of n general calls from the first, and
  // the milliseconds of each from the request that started them, as the
  // analog port driver got them; the calls are awaited for the steps they
  // take and the tests' patience beyond.
  void ring(size_t first, size_t n, std::chrono::steady_clock::time_point requested, std::vector<uint8_t>& onOff,
            std::vector<double>& sinceMs, int stepsMs = 0) const
  {
    ASSERT_TRUE(broltest__eventually([&] { return calls().size() >= first + n; }, stepsMs + brolTestPatienceMs));
    const std::vector<ExsimBytes> got = calls();
    const auto at = exchange_->receivedAt("hdAnaProc", generalCall);
    for (size_t i = first; i < first + n; ++i) {
      ASSERT_EQ(got[i].size(), 16u);
      EXPECT_EQ(got[i][12], 1) << "general call";
      onOff.push_back(got[i][13]);
      sinceMs.push_back(std::chrono::duration<double, std::milli>(at[i] - requested).count());
    }
  }

  // Three rounds of a cadence (the bell's state at the start of each step
  // and the steps) and the ring that begins the fourth, timed from the
  // request: every kind of step then has three periods or more to be
  // judged by.
  void ringThreeRounds(size_t first, std::chrono::steady_clock::time_point requested,
                       const std::vector<uint8_t>& states, const std::vector<double>& stepsMs) const
  {
    ASSERT_EQ(states.size(), stepsMs.size());
    const size_t rounds = 3;
    std::vector<uint8_t> expected;
    double roundMs = 0;
    for (size_t round = 0; round < rounds; ++round) expected.insert(expected.end(), states.begin(), states.end());
    expected.push_back(states[0]);
    for (double stepMs : stepsMs) roundMs += stepMs;
    std::vector<uint8_t> onOff;
    std::vector<double> sinceMs;
    ring(first, expected.size(), requested, onOff, sinceMs, int(rounds * roundMs));
    EXPECT_EQ(onOff, expected);
    EXPECT_EQ("", broltest__cadence({sinceMs}, stepsMs));
  }

  size_t count(const std::string& part) const
  {
    size_t n = 0;
    for (const std::string& line : dspLines()) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

class BrolAuxiliary : public BrolAuxiliaryBase {};

// The stand-in answers the sensor and GPIO requests as a test sets it and
// shows them; brol's DSP manager with them has tests of its own.
class BrolAuxiliaryOnTheStandIn : public BrolAuxiliaryBase {
 protected:
  bool withDspManager() const override { return false; }
};

TEST_F(BrolAuxiliary, TheTrunkCadenceRingsOnAndOffAsItsTableSays)
{
  ringThreeRounds(0, startBell(1), {1, 0, 1, 0}, {330, 330, 330, 4000});
  send(aux_, broltest__signal(0x1D02, 8));
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() >= 14 && calls().back()[13] == 0; }));
}

TEST_F(BrolAuxiliary, AnotherCodeStopsTheRunningBellAndRingsItsCadenceFromTheStart)
{
  startBell(1);
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() == 1; }));
  const auto requested = startBell(0);
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() >= 2; }));
  EXPECT_EQ(calls()[1][13], 0) << "off first";
  // On again at once, off after the internal cadence's first entry.
  ringThreeRounds(2, requested, {1, 0}, {1000, 4000});
}

TEST_F(BrolAuxiliary, AStopWhileIdleSwitchesTheBellOffAgain)
{
  send(aux_, broltest__signal(0x1D02, 8));
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() == 1; }));
  EXPECT_EQ(calls()[0][13], 0);
}

TEST_F(BrolAuxiliary, ACodeAboveSixIsReportedAndTheRunningBellGoesOn)
{
  startBell(0);
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() == 1; }));
  startBell(7);
  ASSERT_TRUE(exchange_->waitForReport(20121));
  const auto report = reports().back();
  EXPECT_EQ(report.severity, 'W');
  EXPECT_EQ(report.p1, 7u);
  ASSERT_TRUE(broltest__eventually([&] { return calls().size() >= 2; })) << "the internal cadence goes on";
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
  EXPECT_EQ(reports().back().p2, 4u);
  EXPECT_EQ(reports().back().p3, 1u);
  EXPECT_TRUE(broltest__eventually([&] { return calls().size() == 2 && calls()[1][13] == 0; }));
}

TEST_F(BrolAuxiliaryOnTheStandIn, TheSensorIsTakenOnceAndReleased)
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

TEST_F(BrolAuxiliaryOnTheStandIn, TheGpioGetsTheLowByteOfTheValue)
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

TEST_F(BrolAuxiliaryOnTheStandIn, ALateDspAnswerIsNotTakenForTheNextRequest)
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
  const auto report = reports().back();
  EXPECT_EQ(report.severity, 'W');
  EXPECT_EQ(report.p2, 0x1Du);
  EXPECT_EQ(report.p3, 5u);
}

// The internal cadence from the localisation file: what it rings, or the
// reports that refuse it (the built-in 1000 4000 then rings).
struct CadenceS {
  const char* name;
  const char* ringInternalMs;
  std::vector<std::array<uint32_t, 3>> reports;
  // The bell's state at the start of each step of the cadence, and the steps.
  std::vector<uint8_t> onOff;
  std::vector<double> stepsMs;
};

void PrintTo(const CadenceS& row, std::ostream* out) { *out << row.name << ": \"" << row.ringInternalMs << "\""; }

class BrolCadence : public BrolAuxiliaryBase, public ::testing::WithParamInterface<CadenceS> {
 protected:
  void prepare(BrolChildC& program) override
  {
    std::string content = exsim__localisation;
    const std::string key = "RingInternalMs=";
    const size_t at = content.find(key) + key.size();
    content.replace(at, content.find('\n', at) - at, GetParam().ringInternalMs);
    program.writeLocalisation(ExchangeSimConfigS().countryName, content);
  }
};

TEST_P(BrolCadence, RingsOrIsRefused)
{
  const CadenceS& row = GetParam();
  if (!row.reports.empty()) {
    ASSERT_TRUE(exchange_->waitForReport(20361, row.reports.size()));
  }
  ringThreeRounds(0, startBell(0), row.onOff, row.stepsMs);
  const auto reports = BrolProgramTest::reports();
  ASSERT_EQ(reports.size(), row.reports.size());
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].severity, 'E');
    EXPECT_EQ(reports[i].code, 20361);
    EXPECT_EQ((std::array<uint32_t, 3>{reports[i].p1, reports[i].p2, reports[i].p3}), row.reports[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    InternalCadences, BrolCadence,
    ::testing::Values(
        CadenceS{"two entries", "1200 3800", {}, {1, 0}, {1200, 3800}},
        CadenceS{"one entry rings on", "700", {}, {1}, {700}},
        CadenceS{"blanks around", "  300  500 ", {}, {1, 0}, {300, 500}},
        CadenceS{"seven numbers", "1 2 3 4 5 6 7", {{7, 0, 7}, {0x20322031, 0x20342033, 1}}, {1, 0}, {1000, 4000}},
        CadenceS{"a short piece that is no number", "500 x", {{1, 0, 6}, {0x20303035, 0x78, 1}}, {1, 0}, {1000, 4000}},
        CadenceS{"a long piece beyond 16 bits",
                 "500 70000",
                 {{0x30303037, 1, 5}, {0x20303035, 0x30303037, 1}},
                 {1, 0},
                 {1000, 4000}}),
    [](const ::testing::TestParamInfo<CadenceS>& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
