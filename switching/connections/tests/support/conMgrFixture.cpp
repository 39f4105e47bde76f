#include "support/conMgrFixture.h"

#include "CrConMgrC.h"
#include "CrSwiProxyData.h"
#include "HeapStr.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include "support/smServiceReply.h"
#include "testwait.h"

#include <arpa/inet.h>

#include <chrono>
#include <thread>

using namespace conMgrTest;

namespace {

OselBytes systemManager(const OselBytes& request)
{
  const uint32_t type = ntohl(oseltest__field<uint32_t>(request, 8));
  const uint16_t portRef = ntohs(oseltest__field<uint16_t>(request, 14));
  auto port = ports.find(portRef);
  if (port == ports.end()) return smtest__serviceReply(request);
  if (type == 6) return smtest__serviceReply(request, {{19, {port->second.type}}});
  if (type == 7) return smtest__serviceReply(request, {{12, {0, uint8_t(port->second.node)}}});
  return smtest__serviceReply(request);
}

}  // namespace

namespace conMgrTest {

std::ostream& operator<<(std::ostream& out, const ReportS& r)
{
  return out << r.severity << ' ' << r.code << " (" << r.p1 << ", " << r.p2 << ", " << r.p3 << ")";
}

uint32_t net32(const OselBytes& bytes, size_t offset) { return ntohl(oseltest__field<uint32_t>(bytes, offset)); }
uint16_t net16(const OselBytes& bytes, size_t offset) { return ntohs(oseltest__field<uint16_t>(bytes, offset)); }
uint32_t sigNoOf(const OselBytes& bytes) { return oseltest__field<uint32_t>(bytes, 0); }

bool eventually(const std::function<bool()>& check)
{
  return testwait__until(check, testwait__patienceMs);
}

std::string dumpOf(const CrConMgrStateMachineC& manager, bool detailed)
{
  HeapStr text;
  manager.dumpConnection(text, detailed);
  return text.cstr();
}

}  // namespace conMgrTest

void ConMgrTest::SetUp()
{
  OselLayerProcessTest::SetUp();
  if (HasFatalFailure()) return;
  crswi__proxyData().localNodeId = localNode;
  OsLnhDeviceSynchFacadeC::ourNodeId = 0;
  systemManager_ = std::make_unique<OselRecordingPeerC>(
      "smSysServerProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{{serviceRequest, systemManager}});
  errors_ = std::make_unique<OselRecordingPeerC>(
      "maErrProc", std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{{errorReport, nullptr}});
  monitor_ = std::make_unique<OselRecordingPeerC>(
      "crMonSwitchProc",
      std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>>{
          {textRecord, nullptr}, {noteRecord, nullptr}, {swiMgrRecord, nullptr}});
  std::vector<std::pair<uint32_t, OselRecordingPeerC::AnswerFn>> commands;
  for (uint32_t sigNo : {createTwoWaySig, createOneWaySig, deleteSig, activateSig, deactivateSig, startToneSig,
                         allocSig, configureIpSig})
    commands.push_back({sigNo, nullptr});
  for (uint32_t sigNo : featureSigs) commands.push_back({sigNo, nullptr});
  node0_ = std::make_unique<OselRecordingPeerC>("crSwiContProc", commands);
  for (OselRecordingPeerC* peer : {systemManager_.get(), errors_.get(), monitor_.get(), node0_.get()})
    ASSERT_TRUE(peer->start());
}

void ConMgrTest::TearDown()
{
  CrConMgrC::setTracing(false);
  objects_.clear();
  node0_.reset();
  monitor_.reset();
  errors_.reset();
  systemManager_.reset();
  OselLayerProcessTest::TearDown();
}

CrSwiSwiObjC& ConMgrTest::object(uint16_t portRef, unsigned channel)
{
  objects_.push_back(std::make_unique<CrSwiSwiObjC>(SmPortReferenceC(portRef), channel, SmPortInterfaceTypeC()));
  return *objects_.back();
}

std::vector<ReportS> ConMgrTest::reports() const
{
  std::vector<ReportS> out;
  for (const OselBytes& report : errors_->received())
    out.push_back({static_cast<char>(oseltest__field<uint32_t>(report, 8)), oseltest__field<uint16_t>(report, 12),
                   oseltest__field<uint32_t>(report, 16), oseltest__field<uint32_t>(report, 20),
                   oseltest__field<uint32_t>(report, 24)});
  return out;
}

std::vector<ReportS> ConMgrTest::reportsFrom(size_t from, size_t count) const
{
  errors_->waitFor(from + count);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::vector<ReportS> all = reports();
  return from < all.size() ? std::vector<ReportS>(all.begin() + from, all.end()) : std::vector<ReportS>{};
}

std::vector<OselBytes> ConMgrTest::commandsFrom(size_t from, size_t count, int limitMs) const
{
  node0_->waitFor(from + count, limitMs);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::vector<OselBytes> all = node0_->received();
  return from < all.size() ? std::vector<OselBytes>(all.begin() + from, all.end()) : std::vector<OselBytes>{};
}

namespace {

std::vector<std::string> textsOf(const OselRecordingPeerC& monitor, uint32_t sigNo)
{
  std::vector<std::string> out;
  for (const OselBytes& text : monitor.received())
    if (oseltest__field<uint32_t>(text, 0) == sigNo) out.emplace_back(reinterpret_cast<const char*>(text.data()) + 40);
  return out;
}

}  // namespace

std::vector<std::string> ConMgrTest::texts() const { return textsOf(*monitor_, textRecord); }

std::vector<std::string> ConMgrTest::notes() const { return textsOf(*monitor_, noteRecord); }
