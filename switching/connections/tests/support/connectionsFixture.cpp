#include "support/connectionsFixture.h"

#include "support/oselTestProgram.h"

#include "CrAceAnalogC.h"
#include "CrConConnectionC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrMonSwiMonAsynchFacadeC.h"

#include <cstring>
#include <sstream>

namespace {

const uint32_t errorReportSig = 0x1101;
const uint32_t dspInfo = 0x6E0D;

std::string textAt(const OselBytes& bytes, size_t at)
{
  if (at >= bytes.size()) return std::string();
  const char* start = reinterpret_cast<const char*>(bytes.data() + at);
  return std::string(start, strnlen(start, bytes.size() - at));
}

ConTraceS decode(const OselBytes& record)
{
  ConTraceS out{};
  out.sigNo = oseltest__field<uint32_t>(record, 0);
  out.type = oseltest__field<uint32_t>(record, 28);
  switch (out.sigNo) {
    case 0x6E03:
    case 0x6E04:
      out.connId = oseltest__field<uint32_t>(record, 32);
      out.objId1 = oseltest__field<uint16_t>(record, 36);
      out.objId2 = oseltest__field<uint16_t>(record, 38);
      break;
    case 0x6E05:
    case 0x6E06:
      out.connId = oseltest__field<uint32_t>(record, 36);
      out.text = textAt(record, 40);
      break;
    default:
      out.type = 0;
      out.text = textAt(record, 28);
  }
  return out;
}

}  // namespace

void ConnectionsTest::SetUp()
{
  OselLayerProcessTest::SetUp();
  if (HasFatalFailure()) return;
  std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> records;
  for (uint32_t sigNo = 0x6E01; sigNo <= 0x6E0F; ++sigNo) records.push_back({sigNo, nullptr});
  monitor_ = std::make_unique<OselRecordingPeerC>("crMonSwitchProc", records);
  errors_ = std::make_unique<OselRecordingPeerC>(
      "maErrProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{{errorReportSig, nullptr}});
  ASSERT_TRUE(monitor_->start());
  ASSERT_TRUE(errors_->start());
  crConH8mTimeSlotAdminInit();
  CrConConnectionC::setTracing(true);
}

void ConnectionsTest::TearDown()
{
  for (const CrAceRefC& ace : endpoints_)
    if (ace.get() != nullptr) destroy(ace.get());
  errors_.reset();
  monitor_.reset();
  OselLayerProcessTest::TearDown();
}

CrAceC* ConnectionsTest::endpoint(uint16_t portRef, FakeAcePortSettingsS settings)
{
  fakeace__setPort(portRef, settings);
  CrAceC* ace = FakeAceFactoryC().createAnalog(SmPortReferenceC(portRef));
  CrConErrorC result;
  EXPECT_TRUE(ace->link(result));
  endpoints_.push_back(ace);
  return ace;
}

void ConnectionsTest::destroy(CrAceC* ace)
{
  CrConErrorC result;
  EXPECT_TRUE(ace->unlink(result));
}

std::vector<ConTraceS> ConnectionsTest::traced(const std::function<void()>& what)
{
  // Records of their own mark where what began and ended: records sent
  // before may still be on their way.
  static unsigned cases = 0;
  const std::string begin = "begin " + std::to_string(++cases);
  const std::string end = "end " + std::to_string(cases);
  CrMonSwiMonAsynchFacadeC::ackTraceSig();
  CrMonSwiMonAsynchFacadeC::sendDspInfo(begin.c_str());
  what();
  CrMonSwiMonAsynchFacadeC::sendDspInfo(end.c_str());
  std::vector<ConTraceS> all;
  EXPECT_TRUE(oseltest__eventually([&] {
    all.clear();
    for (const OselBytes& record : monitor_->received()) all.push_back(decode(record));
    return !all.empty() && all.back().sigNo == dspInfo && all.back().text == end;
  }));
  std::vector<ConTraceS> out;
  bool inside = false;
  for (const ConTraceS& record : all) {
    if (record.sigNo == dspInfo) {
      inside = record.text == begin;
      continue;
    }
    if (inside) out.push_back(record);
  }
  return out;
}

std::vector<std::string> ConnectionsTest::logged(const std::function<void()>& what)
{
  testing::internal::CaptureStdout();
  what();
  std::istringstream lines(testing::internal::GetCapturedStdout());
  std::vector<std::string> out;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("ace ", 0) == 0) out.push_back(line);
  return out;
}

unsigned ConnectionsTest::h8mInUse() { return crConH8mTimeSlotAdminP.load()->getCurrentTSAllocation(); }

std::vector<ConTraceS> contest__only(const std::vector<ConTraceS>& records, uint32_t sigNo)
{
  std::vector<ConTraceS> out;
  for (const ConTraceS& record : records)
    if (record.sigNo == sigNo) out.push_back(record);
  return out;
}

CrConErrorS contest__wire(const CrConErrorC& result)
{
  CrConErrorS wire{};
  CrConErrorC::setConErrorReply(wire, result);
  return wire;
}
