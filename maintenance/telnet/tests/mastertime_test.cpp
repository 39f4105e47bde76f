// Master time: the offset arithmetic of the satellite's "maSynProc", the
// request from a monitor's thread, and a "maSynProc" of this program that
// plays both ends of the ping-pong on one node.

#include "support/telnetTestSupport.h"

#include "MaSynProcC.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <unistd.h>

namespace mastertime_test {

uint32_t net32(const OselBytes& bytes, size_t at) { return ntohl(oseltest__field<uint32_t>(bytes, at)); }

class MasterTimeArithmetic : public OselLayerProcessTest {
 protected:
  void SetUp() override {
    OselLayerProcessTest::SetUp();
    osLibDeviceSynchFacadeInstallHooks();
    ASSERT_TRUE(exchange_.start());
    ASSERT_TRUE(master_.start());
  }

  ExchangeSimC exchange_;
  // Where a new pass goes: the master's process.
  OselRecordingPeerC master_{"maSynProc", {{0x9000, nullptr}}};
};

TEST_F(MasterTimeArithmetic, OffsetsSignsAndPasses) {
  struct CaseS {
    const char* name;
    uint32_t t[5];
    uint8_t pass;
    bool newPass;  // inaccurate: stamped again and sent to the master
    uint32_t standardError, offset;
    int32_t sign;
  };
  const CaseS cases[] = {
      {"loops 10, 12, 14", {0, 1000, 10, 1012, 24}, 0, false, 2, 994, 1},
      {"loops 10, 20, 30 in pass 0", {0, 1000, 10, 1020, 40}, 0, true, 10, 0, 0},
      {"loops 10, 20, 30 in pass 1", {0, 1000, 10, 1020, 40}, 1, true, 10, 0, 0},
      {"loops 10, 20, 30 in pass 2", {0, 1000, 10, 1020, 40}, 2, false, 10, 990, 1},
      {"a wrapped stamp", {0xFFFFFFF5u, 1000, 10, 1020, 30}, 0, false, 0, 1000, 1},
      {"t3 1000, half 6, t4 900", {876, 988, 888, 1000, 900}, 0, false, 0, 106, 1},
      {"t3 1000, half 6, t4 1100", {1076, 988, 1088, 1000, 1100}, 0, false, 0, 94, -1},
  };
  const uint32_t me = OsLibDeviceSynchFacadeC::getCurrentPid();
  size_t newPasses = 0;
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    auto* sig = static_cast<MaSynSigStruct*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(MaSynSigStruct), MaSynSig));
    sig->node = 0;
    sig->process = me;
    sig->step = 5;
    sig->pass = row.pass;
    for (int i = 0; i < 5; ++i) sig->t[i] = row.t[i];
    MaSynProcC::calculateOffset(sig);
    EXPECT_EQ(sig, nullptr);
    if (row.newPass) {
      ++newPasses;
      ASSERT_TRUE(master_.waitFor(newPasses));
      const OselBytes again = master_.received().back();
      EXPECT_EQ(again.size(), 68u);
      EXPECT_EQ(static_cast<int32_t>(net32(again, 16)), -1);  // stamped t0 and on
      EXPECT_EQ(again[20], row.pass + 1);
      EXPECT_EQ(net32(again, 64), row.standardError);
      EXPECT_NE(again[60], 0);
      continue;
    }
    SigRec* answer = OsLibDeviceSynchFacadeC::receiveSigTmo(2000, MaSynSig);
    ASSERT_NE(answer, nullptr);
    const auto* result = reinterpret_cast<MaSynSigStruct*>(answer);
    EXPECT_EQ(static_cast<unsigned>(result->standardError), row.standardError);
    EXPECT_EQ(static_cast<unsigned>(result->offset), row.offset);
    EXPECT_EQ(static_cast<int>(result->sign), row.sign);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(answer)[60], 0);
    EXPECT_EQ(static_cast<unsigned>(result->pass), row.pass + 1u);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
  }
  EXPECT_EQ(master_.received().size(), newPasses);
}

TEST_F(MasterTimeArithmetic, ANodeThatIsNoSatelliteAsksNothing) {
  unsigned standardError = 7, offset = 7;
  MaSynSignEnum sign = MaSynSignAdvance;
  EXPECT_FALSE(MaSynProcC::synchronise(standardError, offset, sign));
  EXPECT_EQ(standardError, 0u);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(sign, MaSynSignNone);
  usleep(200000);
  EXPECT_TRUE(master_.received().empty());
}

}  // namespace
