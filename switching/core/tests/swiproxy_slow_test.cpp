// A system manager that never answers: the two node flags are false after
// the facade's time limit and are not asked again.

#include "support/swiLayerProcess.h"

#include "CrSwiAsynchProxyC.h"

namespace swiproxy_slow_test {

class SwiProxySilent : public SwiLayerTest {
 protected:
  bool smSilent() const override { return true; }

  // What is proven is that nothing is asked again, not how long a question
  // waits: a short wait for the answer that never comes.
  void SetUp() override
  {
    setenv("OSEL_SM_REPLY_WAIT_MS", "1000", 1);
    SwiLayerTest::SetUp();
  }
};

TEST_F(SwiProxySilent, TheNodeFlagsStayFalseWithoutAskingAgain)
{
  struct FlagS {
    const char* name;
    bool (*ask)();
    uint32_t type;
  };
  const FlagS flags[] = {{"master", CrSwiAsynchProxyC::localNodeIsMaster, 11},
                         {"satellite", CrSwiAsynchProxyC::localNodeIsSatellite, 10}};
  for (const FlagS& flag : flags) {
    SCOPED_TRACE(flag.name);
    EXPECT_FALSE(flag.ask());
    EXPECT_EQ(asked(flag.type), 1u);
    EXPECT_FALSE(flag.ask());
    EXPECT_EQ(asked(flag.type), 1u);
  }
}

}  // namespace
