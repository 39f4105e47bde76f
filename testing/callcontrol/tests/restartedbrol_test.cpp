// brol killed and started again beside the running exchange simulator: the
// simulator's start-up controller starts the new processes as well, so that
// the new switching process serves call control, and a whole round of
// calls succeeds on the new brol (its DSP manager gets the board's DSPs).

#include "support/runningSystem.h"

#include "callcontrolpeer.h"
#include "testpeerschild.h"

#include <csignal>

namespace restartedbrol_test {

class RestartedBrol : public RunningSystemTest {};

size_t count(const std::string& text, const std::string& part)
{
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(RestartedBrol, IsStartedAgainAndServes)
{
  CallControlPeerC peer;
  ASSERT_TRUE(peer.open("ccRestartProbe", runningPatienceMs)) << output("exchange") << output("brol");
  const uint32_t first = peer.switching();

  kill(brol_, SIGKILL);
  testpeers__waitChild(brol_, runningPatienceMs);
  ASSERT_TRUE(said("exchange", "crSwiContProc ended")) << output("exchange");
  startBrol();
  ASSERT_TRUE(peer.find(runningPatienceMs)) << output("exchange") << output("brol");
  EXPECT_NE(peer.switching(), first) << "the new switching process";
  const std::string out = output("exchange");
  for (const char* name : {"crSwiContProc", "crDspManProc", "crMonSwitchProc", "crAllMainProc",
                           "crWplWavePlayerProc", "crDspMonProc"})
    EXPECT_EQ(count(out, std::string("start-up signal sent to ") + name + "\n"), 2u) << name << "\n" << out;

  const pid_t round = run("testing/callcontrol/callcontrol", "callcontrol", {"1"});
  EXPECT_EQ(testpeers__waitChild(round, 4 * runningPatienceMs), 0) << output("callcontrol");
}

}  // namespace
