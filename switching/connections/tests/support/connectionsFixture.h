#pragma once
// Connection objects in the test's own thread, which is a process of the
// layer against a private kernel server: fake endpoints, the real H8M
// administrator and paths, the switch monitor and the error process played
// by peers that keep what they get.

#include "support/oselLayerProcess.h"

#include "CrAceRefC.h"
#include "fakeace.h"

#include <functional>
#include <string>
#include <vector>

struct ConTraceS {
  uint32_t sigNo;
  uint32_t type;      // event of 0x6E03, path kind of 0x6E04, text kind of 0x6E05
  uint32_t connId;
  uint16_t objId1;
  uint16_t objId2;
  std::string text;   // of 0x6E05 and 0x6E0A
};

class ConnectionsTest : public OselLayerProcessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fake endpoint of that port, linked once; the fixture's end unlinks
  // what is left of it.
  CrAceC* endpoint(uint16_t portRef, FakeAcePortSettingsS settings = {});
  // Its last unlink, which destroys it.
  void destroy(CrAceC* ace);

  // The monitor records that what sent, in order.
  std::vector<ConTraceS> traced(const std::function<void()>& what);
  // The fake endpoints' log lines that what wrote.
  static std::vector<std::string> logged(const std::function<void()>& what);

  static unsigned h8mInUse();

  std::unique_ptr<OselRecordingPeerC> monitor_;
  std::unique_ptr<OselRecordingPeerC> errors_;

 private:
  std::vector<CrAceRefC> endpoints_;
};

// The wire form of a result, to read every field.
CrConErrorS contest__wire(const CrConErrorC& result);

// Only the records of that signal.
std::vector<ConTraceS> contest__only(const std::vector<ConTraceS>& records, uint32_t sigNo);
