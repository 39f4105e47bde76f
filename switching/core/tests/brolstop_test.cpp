// brol's stop while its threads still work: what one thread's end would
// delete, another still reaches.

#include "support/brolCalls.h"

#include <algorithm>
#include <csignal>
#include <sys/wait.h>

namespace brolstop_test {

using namespace brolCalls;

class BrolStop : public BrolCallsTest {
 protected:
  // SIGTERM while the DSP manager holds a registration of the baseplate's
  // DSP until the process's thread has ended; the program ends in order,
  // and serving the registration wrote nothing where the process's stack
  // was.
  void stopWithARegistrationHeldUntilTheEndOf(const std::string& process)
  {
    ExsimBytes hold = broltest__signal(brolTest::holdRegistrationSig, 4 + process.size() + 1);
    std::copy(process.begin(), process.end(), hold.begin() + 4);
    send(settings_, hold);
    ASSERT_FALSE(receive(brolTest::holdRegistrationSig).empty());
    dsps_->registerDsp(0);
    ASSERT_TRUE(program_.waitForOutput("registration held")) << program_.out();
    program_.signal(SIGTERM);
    const int status = program_.wait(60000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << program_.out();
    EXPECT_NE(program_.out().find("registration served, " + process + " ended"), std::string::npos) << program_.out();
    EXPECT_NE(program_.out().find(process + "'s stack: 0 bytes written"), std::string::npos) << program_.out();
  }
};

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

  stopWithARegistrationHeldUntilTheEndOf("crSwiContProc");
}

// The auxiliary process holds the temperature sensor. The DSP manager, held
// with a registration of that DSP in hand until the stop has ended the
// auxiliary process's thread, then clears the sensor's id, which lies
// elsewhere than on that ended thread's stack.
TEST_F(BrolStop, ARegistrationServedAfterTheAuxiliaryProcessEndedWritesNothingOnItsStack)
{
  startBoth();
  send(aux_, broltest__signal(0x1D06, 12));
  const ExsimBytes held = receive(0x1D08);
  ASSERT_EQ(held.size(), 12u);
  ASSERT_EQ(held[8], 1) << "the sensor taken";

  stopWithARegistrationHeldUntilTheEndOf("crAllMainProc");
}

}  // namespace brolstop_test
