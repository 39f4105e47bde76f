#include "ruvocliserselfcheck.h"

#include "ruvoProtocol.h"

#include <gtest/gtest.h>

TEST(RuvoCliSerSelfCheck, ProtocolRecordsPass) {
  EXPECT_TRUE(ruvocliserselfcheck__allFieldsMatch());
  ruvocliserbase__ifChecker();  // returns
}

TEST(RuvoCliSerSelfCheck, PatternValuesInHostOrder) {
  EXPECT_EQ(ruvocliserselfcheck__patternValue(40, 4), 0x2B2A2928u);
  EXPECT_EQ(ruvocliserselfcheck__patternValue(84, 2), 0x5554u);
  EXPECT_EQ(ruvocliserselfcheck__patternValue(88, 1), 0x58u);
  EXPECT_EQ(ruvocliserselfcheck__patternValue(300, 2), 0x2D2Cu);  // wraps at 256
}

namespace ruvocliserselfcheck_test {
// The send request as it would be with the destination moved by four bytes
// and the named sender widened to 64 bits.
struct BrokenSend {
  ruvoProtocol__Header hdr;
  uint32_t spid;
  uint32_t mode;
  uint32_t spare;
  uint32_t destSpid;
  uint64_t namedSender;
};

TEST(RuvoCliSerSelfCheck, MovedOrWidenedFieldFails) {
  const auto dest = [](const BrokenSend& r) { return r.destSpid; };
  const auto named = [](const BrokenSend& r) { return r.namedSender; };
  const auto mode = [](const BrokenSend& r) { return r.mode; };
  EXPECT_FALSE(ruvocliserselfcheck__fieldReads<BrokenSend>(dest, 56, 4));
  EXPECT_FALSE(ruvocliserselfcheck__fieldReads<BrokenSend>(named, 64, 4));
  EXPECT_TRUE(ruvocliserselfcheck__fieldReads<BrokenSend>(mode, 52, 4));
}

}  // namespace
