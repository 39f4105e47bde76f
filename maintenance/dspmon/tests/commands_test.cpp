// The maintenance commands of the session: code load, memory write entries,
// reset, tuning, DECT homologation and the MF tone detector.

#include "support/dspMonTest.h"
#include "testtime.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace commands_test {

// The entries prove what is refused and shown, not how long a message
// stays: the session pauses briefly after each (the pause has its own test).
class DspMonCommands : public DspMonTest {
 protected:
  void SetUp() override
  {
    setenv("OSEL_DSPMON_PAUSE_MS", "100", 1);
    DspMonTest::SetUp();
  }
};

class DspMonPause : public DspMonTest {
 protected:
  void SetUp() override
  {
    unsetenv("OSEL_DSPMON_PAUSE_MS");
    DspMonTest::SetUp();
  }
};

const char press[] = "Press return to continue: ";
const char choice[] = "Your choice, please: ";
const char invalid[] = "Invalid entry, please try again: \r\n";
const char commandMenu[] = "DSP monitor command menu:";

TEST_F(DspMonPause, AnInvalidEntryStaysOneAndAHalfSecondsBeforeTheScreenAgain)
{
  // Three invalid entries: each screen comes not before 1500 ms after the
  // entry was sent, and the median of the three late only by the median
  // round trip of an entry the session answers at once (the way there and
  // back through the same terminal, on the same loaded machine) and a
  // share. One pause the machine held up moves no median; a slow pause
  // moves them all.
  const int pauses = 3;
  std::string script = "send -- {6}\nsend \"\\r\"\nexpect -ex {Your choice, please: }\n";
  for (int i = 0; i < pauses; ++i)
    script += "set sent [clock milliseconds]\n"
              "send -- {2}\nsend \"\\r\"\nexpect -ex {reload the Code: }\n"
              "set answered [clock milliseconds]\n"
              "send -- {1a}\nsend \"\\r\"\nexpect -ex {Your choice, please: }\n"
              "set now [clock milliseconds]\n"
              "puts \"\\npaused [expr {$now - $answered}] after [expr {$answered - $sent}] ms\"\n";
  const RunS done = session(script);
  ASSERT_EQ(done.status, 0) << done.out;
  EXPECT_NE(done.out.find("Invalid entry"), std::string::npos) << done.out;
  std::vector<double> paused, roundTrips;
  for (size_t at = done.out.find("\npaused "); at != std::string::npos; at = done.out.find("\npaused ", at + 1)) {
    double pause = 0, roundTrip = 0;
    ASSERT_EQ(std::sscanf(done.out.c_str() + at, "\npaused %lf after %lf ms", &pause, &roundTrip), 2) << done.out;
    EXPECT_GE(pause, 1500) << done.out;
    paused.push_back(pause);
    roundTrips.push_back(roundTrip);
  }
  ASSERT_EQ(paused.size(), size_t(pauses)) << done.out;
  EXPECT_EQ("", testtime__once(testtime__median(paused), 1500, testtime__median(roundTrips))) << done.out;
}

TEST_F(DspMonCommands, CodeLoadOfAFileTheHardwareSideAnswers)
{
  const std::string file = root() + "/dsp.out";
  std::ofstream(file) << "code";
  struct CaseS {
    const char* name;
    std::string path;
    int answerMs;
    bool success;
    const char* shows;
  };
  const CaseS cases[] = {
      {"missing file", root() + "/none.out", 0, true, "File or directory does not exist!\r\n"},
      {"loaded", file, 0, true, "Success\r\n\r\nPress return"},
      {"refused", file, 200, false, "Failed\r\n\r\nPress return"},
  };
  for (const CaseS& row : cases) {
    SCOPED_TRACE(row.name);
    dsps().setLoadAnswer(row.answerMs, row.success);
    const size_t loads = dsps().eventsOf("load").size();
    run({
        {"6", choice, {}},
        {"2", "reload the Code: ",
         {"DSP monitor Reload Code Menu:\n\r\n\rPlease enter the Id for the DSP you wish to reload the Code: "}},
        {"1", "holds the code: ", {"\n\rPlease enter the full path and name of the file which holds the code: "}},
        {row.path, row.shows[0] == 'F' && row.shows[1] == 'i' ? choice : press, {row.shows}},
    });
    const std::vector<DspPeerEventS> sent = dsps().eventsOf("load");
    if (row.shows[0] == 'F' && row.shows[1] == 'i') {
      EXPECT_EQ(sent.size(), loads);
      continue;
    }
    ASSERT_EQ(sent.size(), loads + 1);
    const DspPeerBytes& load = sent.back().bytes;
    ASSERT_GE(load.size(), 144 + row.path.size());
    EXPECT_EQ(load[8], 1);
    EXPECT_EQ(load[69], 255);
    EXPECT_EQ(load[71], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(load.data()) + 142), row.path);
  }
}

TEST_F(DspMonCommands, EntriesOfTheDialoguesThatAreRefused)
{
  const std::string writePrompt = "Please enter the DSP Id of the DSP to write to: ";
  run({
      {"6", choice, {}},
      {"2", "reload the Code: ", {}},
      {"1a", choice, {invalid, commandMenu}},
      {"2", "reload the Code: ", {}},
      {"255", choice, {invalid, commandMenu}},
      {"2", "reload the Code: ", {}},
      {"0", "holds the code: ", {}},
      {"", choice, {invalid, commandMenu}},
      // Three DSPs at most: no index 3.
      {"1", "wish to reset: ",
       {"DSP monitor HW Reset Menu:\n\r\n\rPlease enter the Id for the DSP you wish to reset: "}},
      {"3", "wish to reset: ", {invalid, "wish to reset: "}},
      {"x", "wish to reset: ", {}},
      {"", "wish to reset: ", {}},
  });
  run({
      {"6", choice, {}},
      {"5", "to write to: ",
       {"DSP monitor Write to  DSP Memory Menu:\n\r\n\r------------------------------------------\n\r\n\r" + writePrompt}},
      {"0", "address to write to: ", {"\n\rPlease enter the Start address to write to: "}},
      {"4096", "words to write: ", {"\n\rPlease enter the number of words to write: "}},
      {"0", "to write to: ", {invalid, writePrompt}},
      {"0", "address to write to: ", {}},
      {"4096", "words to write: ", {}},
      // Its record would not fit the largest signal.
      {"40000", "to write to: ", {invalid, writePrompt}},
      {"0", "address to write to: ", {}},
      {"4096", "words to write: ", {}},
      {"4", "to the DSP: ", {"\n\rPlease enter the next word to write to the DSP: "}},
      {"1", "to the DSP: ", {}},
      {"2", "to the DSP: ", {}},
      {"x3", "to write to: ", {invalid, writePrompt}},
      {"256", "to write to: ", {invalid, writePrompt}},
      {"0", "address to write to: ", {}},
      {"4294967296", "to write to: ", {invalid, writePrompt}},
  });
}

TEST_F(DspMonCommands, TuningReachesTheDspManagerWhichHasNoOperationForIt)
{
  const size_t before = board_->exchange().reports().size();
  run({
      {"9", choice,
       {"DSP monitor Handsfree homolgation menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Change the first "
        "Handsfree parameter \n\r2 - Change the second Handsfree parameter \n\r3 - Change both Handsfree parameters "
        "\n\r\n\r4 - Change the DECT parameter \n\r\n\rYour choice, please: "}},
      {"1", "Parameter 1: ",
       {"DSP Handsfree Parameter 1 Tuning Menu:\n\r\n\r------------------------------------------\n\r\n\rPlease enter "
        "the New value for Parameter 1: "}},
      {"42", choice, {"DSP monitor Handsfree homolgation menu:"}},
      {"3", "Parameter 1: ", {"DSP Handsfree Parameter 1 and 2 Tuning Menu:"}},
      {"x", "Parameter 2: ", {"Please enter the New value for Parameter 2: "}},
      {"7", choice, {"DSP monitor Handsfree homolgation menu:"}},
      {"0", choice, {"DSP monitor main menu:"}},
  });
  size_t unexpected = 0;
  const std::vector<ExchangeSimC::ReportS> reports = board_->exchange().reports();
  for (size_t i = before; i < reports.size(); ++i)
    if (reports[i].severity == 'E' && reports[i].code == 12 && reports[i].p1 == 0x472F) ++unexpected;
  EXPECT_EQ(unexpected, 2u);
}

TEST_F(DspMonCommands, MfToneDetectorSettingsTakeOnlyLowerCaseAnswers)
{
  run({
      {"a", "[y/n]: ", {"MF Tone Detector Settings\r\n-------------------------\r\nSend decision values [y/n]: "}},
      {"Y", "[y/n]: ", {invalid, "Send decision values [y/n]: "}},
      {" y ", "[y/n]: ", {"Low power signal     [y/n]: "}},
      {"yes", "[y/n]: ", {invalid, "Low power signal     [y/n]: "}},
      {"n", choice, {"DSP monitor main menu:"}},
  });
}

}  // namespace
