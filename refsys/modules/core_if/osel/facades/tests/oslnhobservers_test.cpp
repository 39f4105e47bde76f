// The node list hands its nodes to an observer: one 0x0C13 per slot in use,
// to a test peer playing the observing process.

#include "support/oselLayerProcess.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhNodeListC.h"

#include <gtest/gtest.h>

#include <string>

namespace oslnhobservers_test {

class NodeObservers : public OselLayerProcessTest {};

TEST_F(NodeObservers, EveryNodeInTheListReachesTheObserverAsNodeAdded) {
  OselRecordingPeerC observer("nodeObserver", {{0x0C13, nullptr}});
  ASSERT_TRUE(observer.start());
  const unsigned tid = OsLibDeviceSynchFacadeC::huntWithTmo("nodeObserver", 5000);
  ASSERT_NE(tid, 0u);
  OsLnhNodeListC& list = OsLnhNodeListC::getInstance();
  list.addPeerNode(3, "nodeC", true);
  list.addPeerNode(7, "nodeSeven", false);

  list.forwardPeerNodesToObservers(tid);

  struct Expected {
    uint16_t node;
    uint8_t active;
    std::string name;
  };
  // Slot 0 is this node: always there, active, without a name.
  const Expected expected[] = {{0, 1, ""}, {3, 1, "nodeC"}, {7, 0, "nodeSeven"}};
  ASSERT_TRUE(observer.waitFor(3));
  const std::vector<OselBytes> got = observer.received();
  ASSERT_EQ(got.size(), 3u);
  for (size_t index = 0; index < got.size(); ++index) {
    const Expected& e = expected[index];
    SCOPED_TRACE(e.name);
    const OselBytes& signal = got[index];
    ASSERT_EQ(signal.size(), e.name.size() + 21);
    EXPECT_EQ(oseltest__field<uint32_t>(signal, 0), 0x0C13u);
    EXPECT_EQ(oseltest__field<uint16_t>(signal, 8), e.node);
    EXPECT_EQ(oseltest__field<uint32_t>(signal, 12), 0u);  // no address
    EXPECT_EQ(signal[16], e.active);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(signal.data() + 17)), e.name);
    EXPECT_EQ(signal.back(), 0);
  }
}

}  // namespace
