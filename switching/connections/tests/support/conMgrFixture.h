#pragma once
// Connection managers in the test's own thread against a private kernel
// server. This thread plays node 1; the link handler's own node stays 0,
// so parts "on node 0" go by command to a peer named "crSwiContProc" that
// plays node 0's switching process. Node 5 is never reachable. The system
// manager, the error process and the switch monitor are peers too.

#include "CrConMgrStateMachineC.h"

#include "CrSwiSwiObjC.h"

#include "support/oselLayerProcess.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace conMgrTest {

const uint32_t serviceRequest = 0x9E03;
const uint32_t errorReport = 0x1101;
const uint32_t textRecord = 0x6E05;
const uint32_t noteRecord = 0x6E06;
const uint32_t swiMgrRecord = 0x6E01;
const uint32_t createTwoWaySig = 0x6C09;
const uint32_t createOneWaySig = 0x6C06;
const uint32_t deleteSig = 0x6C0F;
const uint32_t activateSig = 0x6C1C;
const uint32_t deactivateSig = 0x6C1D;
const uint32_t startToneSig = 0x6C1A;
const uint32_t allocSig = 0x6C01;
const uint32_t configureIpSig = 0x6C05;
// The feature commands, 0x6C0B to 0x6C13 but 0x6C0F.
const std::vector<uint32_t> featureSigs = {0x6C0B, 0x6C0C, 0x6C0D, 0x6C0E, 0x6C10, 0x6C11, 0x6C12, 0x6C13};

const uint16_t localNode = 1;
const uint16_t otherNode = 0;
const uint16_t unreachableNode = 5;
const uint16_t thirdNode = 3;

struct PortS {
  uint8_t type;
  uint16_t node;
};
// The system manager's port table: subscribers and trunks of each node, IP
// media ports (type 22) of nodes 1 and 0, a FladixIP port (17) and ports of
// node 5 and node 3.
const std::map<uint16_t, PortS> ports = {
    {10, {3, otherNode}}, {11, {1, otherNode}},  {12, {17, otherNode}},       {20, {1, localNode}},
    {21, {3, localNode}}, {30, {3, unreachableNode}},  {31, {1, unreachableNode}},
    {40, {22, localNode}}, {41, {22, otherNode}}, {42, {17, localNode}},       {43, {22, unreachableNode}},
    {44, {22, thirdNode}},
};

struct ReportS {
  char severity;
  uint16_t code;
  uint32_t p1, p2, p3;
  bool operator==(const ReportS& other) const
  {
    return severity == other.severity && code == other.code && p1 == other.p1 && p2 == other.p2 && p3 == other.p3;
  }
};
std::ostream& operator<<(std::ostream& out, const ReportS& r);

uint32_t net32(const OselBytes& bytes, size_t offset);
uint16_t net16(const OselBytes& bytes, size_t offset);
uint32_t sigNoOf(const OselBytes& bytes);
bool eventually(const std::function<bool()>& check);
std::string dumpOf(const CrConMgrStateMachineC& manager, bool detailed);

}  // namespace conMgrTest

class ConMgrTest : public OselLayerProcessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  CrSwiSwiObjC& object(uint16_t portRef, unsigned channel);
  std::vector<conMgrTest::ReportS> reports() const;
  // The reports after the first from, once count came and a short quiet.
  std::vector<conMgrTest::ReportS> reportsFrom(size_t from, size_t count) const;
  // The commands node 0 got, once count came (or limitMs passed) and a short
  // quiet.
  std::vector<OselBytes> commandsFrom(size_t from, size_t count, int limitMs = testwait__patienceMs) const;
  std::vector<std::string> texts() const;
  // The switching notes.
  std::vector<std::string> notes() const;

  std::unique_ptr<OselRecordingPeerC> systemManager_;
  std::unique_ptr<OselRecordingPeerC> errors_;
  std::unique_ptr<OselRecordingPeerC> monitor_;
  std::unique_ptr<OselRecordingPeerC> node0_;
  std::vector<std::unique_ptr<CrSwiSwiObjC>> objects_;
};
