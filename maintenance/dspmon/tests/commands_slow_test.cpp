// A code load the hardware side does not answer within 30 s.

#include "support/dspMonTest.h"

#include <chrono>
#include <fstream>

using DspMonSlowLoad = DspMonTest;

TEST_F(DspMonSlowLoad, ACodeLoadAnsweredTooLateFails)
{
  const std::string file = root() + "/dsp.out";
  std::ofstream(file) << "code";
  dsps().setLoadAnswer(31000, true);
  const auto started = std::chrono::steady_clock::now();
  const std::string script = DspMonTest::script({
      {"6", "Your choice, please: ", {}},
      {"2", "reload the Code: ", {}},
      {"1", "holds the code: ", {}},
  }) + "send -- {" + file + "}\nsend \"\\r\"\nset timeout 40\nexpect -ex {Press return to continue: }\nset timeout 30\n";
  const RunS done = session(script, 240);
  EXPECT_EQ(done.status, 0) << done.out;
  EXPECT_NE(dspmontest__plain(done.out).find("Failed\n\nPress return to continue: "), std::string::npos) << done.out;
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  EXPECT_GE(took.count(), 30000);
}
