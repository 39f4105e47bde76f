// "rt" left running: the recorder of highway time slots stops by itself
// after its four minutes, tells the session, which then finds none running.

#include "support/swimonDialogues.h"

#include <chrono>

namespace swimonrecorder_slow_test {

const long recorderMs = 240000;

TEST_F(SwiMonRecorder, TheRecorderStopsByItselfAfterFourMinutes)
{
  const int client = session();
  ASSERT_GE(client, 0);
  run(client, {{"rt", "Please enter the Number of Wave Files [1..4] : "},
               {"1", "No recorder running!\r\nPlease enter the Hw [0..2] of wave file 1: "},
               {"1", "Please enter the Ts [0..127] of wave file 1: "},
               {"5", "The HwTs recorder is running for 4 minutes\r\n"},
               {"x", "The entery was out of range!" + swimonMenu}});
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(dsps_->waitFor([&] { return recorderStarts() == 1; })) << "a DSP recorder for the slot";
  ASSERT_TRUE(dsps_->waitFor([&] { return recorderSignals(0x4711) == 1; }, int(recorderMs) + 10000))
      << "the recorder's stop";
  const long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GE(ms, recorderMs - 1000) << "not before its time";
  EXPECT_LT(ms, recorderMs + 5000);
  const std::string told = readUntil(client, "Recording stopped!\r\n");
  EXPECT_NE(told.find("Recording stopped!\r\n"), std::string::npos) << "the session is told";
  run(client, {{"sr", "No recorder running!\r\n"}});
  close(client);
}

}  // namespace
