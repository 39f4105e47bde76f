// brol's stop while its threads still work: what one thread's end would
// delete, another still reaches.

#include "support/brolCalls.h"

#include <csignal>
#include <sys/wait.h>

namespace brolstop_test {

using namespace brolCalls;

class BrolStop : public BrolCallsTest {};

// The music port's simple connect is held in the switch container. The DSP
// manager, held with a registration of that DSP in hand until the stop has
// ended the switching process, then clears the ids of the objects the
// registration replaces, that one among them.
TEST_F(BrolStop, ARegistrationServedAfterTheSwitchingProcessEndedFindsItsIdsStill)
{
  startBoth();
  ExsimBytes music = broltest__signal(0x6C43, 32);
  music[16] = 1;  // slot A: highway 1, slot 5
  music[17] = 5;
  music[24] = 2;  // slot B: highway 2, slot 9
  music[25] = 9;
  send(swi_, music);
  barrier();
  send(dsp_, broltest__signal(0x6C51, 8));
  const ExsimBytes statistics = receive(0x6C51);
  ASSERT_EQ(statistics.size(), 488u);
  const size_t simpleConnectAllocations = 8 + 120 + 4 * 14;
  ASSERT_EQ(broltest__net32(statistics, simpleConnectAllocations), 1u) << "the music port's simple connect";

  send(settings_, broltest__signal(brolTest::holdRegistrationSig, 4));
  ASSERT_FALSE(receive(brolTest::holdRegistrationSig).empty());
  dsps_->registerDsp(0);
  ASSERT_TRUE(program_.waitForOutput("registration held")) << program_.out();
  program_.signal(SIGTERM);
  const int status = program_.wait(60000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << program_.out();
  EXPECT_NE(program_.out().find("registration served, crSwiContProc ended"), std::string::npos) << program_.out();
}

}  // namespace brolstop_test
