#include "support/swiLayerProcess.h"

#include "support/smServiceReply.h"

#include <arpa/inet.h>
#include <chrono>
#include <thread>

const char swiTestCountry[] = "CH";

namespace {

const uint32_t serviceRequest = 0x9E03;
const uint32_t errorReport = 0x1101;

std::vector<uint8_t> be16(unsigned value) { return {uint8_t(value >> 8), uint8_t(value)}; }

OselBytes answer(const OselBytes& request)
{
  switch (ntohl(oseltest__field<uint32_t>(request, 8))) {
    case 4: return smtest__serviceReply(request, {{14, be16(swiTestAudioPlayerPortRef)}});
    case 5: return smtest__serviceReply(request, {{14, be16(100 + request.at(18))}});
    case 8: return smtest__serviceReply(request, {{12, be16(0)}});
    case 10: return smtest__serviceReply(request, {{44, {0}}});
    case 11: return smtest__serviceReply(request, {{44, {1}}});
    case 12: return smtest__serviceReply(request, {{20, {1}}, {46, {'C', 'H', 0}}});
    default: return smtest__serviceReply(request);
  }
}

}  // namespace

void SwiLayerTest::SetUp()
{
  OselLayerProcessTest::SetUp();
  if (HasFatalFailure()) return;
  OselRecordingPeerC::AnswerFn reply = nullptr;
  if (!smSilent()) reply = answer;
  systemManager_ = std::make_unique<OselRecordingPeerC>(
      "smSysServerProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{{serviceRequest, reply}});
  errors_ = std::make_unique<OselRecordingPeerC>(
      "maErrProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{{errorReport, nullptr}});
  ASSERT_TRUE(systemManager_->start());
  ASSERT_TRUE(errors_->start());
}

void SwiLayerTest::TearDown()
{
  errors_.reset();
  systemManager_.reset();
  OselLayerProcessTest::TearDown();
}

size_t SwiLayerTest::asked(uint32_t type) const
{
  size_t n = 0;
  for (const OselBytes& request : systemManager_->received())
    n += ntohl(oseltest__field<uint32_t>(request, 8)) == type ? 1 : 0;
  return n;
}

std::vector<SwiReportS> SwiLayerTest::reports() const
{
  std::vector<SwiReportS> out;
  for (const OselBytes& report : errors_->received())
    out.push_back({static_cast<char>(oseltest__field<uint32_t>(report, 8)), oseltest__field<uint16_t>(report, 12),
                   oseltest__field<uint32_t>(report, 16), oseltest__field<uint32_t>(report, 20),
                   oseltest__field<uint32_t>(report, 24)});
  return out;
}

std::vector<SwiReportS> SwiLayerTest::reportsFrom(size_t from, size_t count) const
{
  errors_->waitFor(from + count);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::vector<SwiReportS> all = reports();
  return from < all.size() ? std::vector<SwiReportS>(all.begin() + from, all.end()) : std::vector<SwiReportS>{};
}
