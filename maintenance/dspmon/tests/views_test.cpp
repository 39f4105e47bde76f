// The views of what the DSP manager reports: its DSPs, resources, resource
// counts, resource descriptions, memory and DECT homologation switches.

#include "support/dspMonTest.h"

#include <cstdio>
#include <regex>
#include <string>

namespace views_test {

using DspMonViews = DspMonTest;

const char press[] = "Press return to continue: ";
const char choice[] = "Your choice, please: ";
const char invalid[] = "Invalid entry, please try again: \r\n";
const std::string tableHead =
    "Dsp Resource                            Active In use\r\n-----------------------------------------------------\r\n";

TEST_F(DspMonViews, DspsAndResourcesOfTheThreeDsps)
{
  run({
      {"1", press,
       {"----------------------------------------------------------------------------\n\r\r\n"
        "0   Baseplate      Central                       03.05    TMS320C5402   01.02 \r\n"
        "1   Slot1          Central                       03.05    TMS320C5402   01.02 \r\n"
        "2   Slot2          Central                       03.05    TMS320C5402   01.02 \r\n\r\n"
        "Press return to continue: "}},
      {"", choice, {"DSP monitor main menu:"}},
      {"2", choice, {"DSP resource menu:"}},
      {"1", press,
       {"DSP monitor Resource Totals View:\n\r\r\n"
        "In the whole system there are 113 total resources\n\r"
        "In the whole system there are 19  used resources\n\r"
        "In the whole system there are possibly 94  available resources\n\r\r\n" +
            tableHead + "0   n-pty Conference                    Yes    No     \r\n",
        "0   Tone Generator                      Yes    Yes    \r\n"}},
      {"", choice, {"DSP resource menu:"}},
      {"2", press,
       {"DSP monitor Resource by DSP View:\n\r\r\n"
        "In DSP 0 there are 97  total resources (Some may not be available)\n\r"
        "In DSP 0 there are 19  used Resources\n\r"
        "In DSP 0 there are possibly 78  available resources\n\r\r\n" +
            tableHead,
        "In DSP 1 there are 8   total resources (Some may not be available)\n\r"
        "In DSP 1 there are 0   used Resources\n\r",
        "1   QIRT7 Simple Connect                Yes    No     \r\n", "In DSP 2 there are 8   total resources"}},
      {"", choice, {}},
      {"3", press,
       {"DSP monitor Resource by Type View:\n\r\r\n", "There are 21 total Tone Generator resources\n\r",
        "There are 19 used Tone Generator resources\n\r", "There are 2 available Tone Generator resources\n\r\r\n",
        tableHead, "There are 40 total Simple Connect resources\n\r"}},
      {"", choice, {}},
      {"", choice, {"DSP monitor main menu:"}},
      {"3", "Attenuation", {"DSP monitor Switching View:\n\r\r\n", " Attenuation"}},
      {"", choice, {"DSP monitor main menu:"}},
  });
}

TEST_F(DspMonViews, ResourceMonitoringShowsTheFirstTwoDspsAlsoAfterTheLineZero)
{
  run({
      {"4", choice,
       {"DSP resource monitor  menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - Monitor DSP resources usage\n\r"}},
      {"0", press,
       {"DSP monitor main menu:", "\r\n====================================================\r\nDsp  0 (Baseplate)\r\n"
                                  "Resource                              Active  In use\r\n"
                                  "====================================================\r\n",
        "Tone Generator                      : 21      19\r\n", "Dsp  1 (Slot1)\r\n", press}},
      // Updates already under way may show the view once more.
      {"", choice, {"DSP monitor main menu:"}},
  });
  EXPECT_EQ(dspmontest__plain(session(script({{"0", "Exiting", {}}})).out).find("Dsp  2"), std::string::npos);
}

TEST_F(DspMonViews, MemoryReadWriteAndTheDpiBuffers)
{
  std::string rows = "Success\r\n\r\n0x1000 : ";
  char word[16];
  for (uint32_t i = 0; i < 10; ++i) {
    if (i == 8) rows += "\r\n0x1008 : ";
    snprintf(word, sizeof word, "0x%04x ", dsps().memoryWord(0, 4096 + i));
    rows += word;
  }
  rows += "\r\n\r\nPress return to continue: ";
  const std::string writePrompt = "Please enter the DSP Id of the DSP to write to: ";
  run({
      {"6", choice, {}},
      {"4", "to read from: ", {"DSP monitor Read from DSP Memory Menu:"}},
      {"0", "to read from: ", {}},
      {"4096", "words to read: ", {}},
      {"10", press, {rows}},
      {"", choice, {"DSP monitor command menu:"}},
      {"5", "to write to: ", {}},
      {"1", "to write to: ", {}},
      {"8192", "words to write: ", {}},
      {"4", "to the DSP: ", {}},
      {"11", "to the DSP: ", {}},
      {"12", "to the DSP: ", {}},
      {"x", "to write to: ", {invalid, writePrompt}},
      // A fresh record: the words before the invalid one are gone.
      {"1", "to write to: ", {}},
      {"8192", "words to write: ", {}},
      {"2", "to the DSP: ", {}},
      {"21", "to the DSP: ", {}},
      {"22", press, {"Success\r\n\r\nPress return to continue: "}},
      {"", choice, {"DSP monitor command menu:"}},
      {"0", choice, {"DSP monitor main menu:"}},
      {"m", choice, {"DSP memory access menu:"}},
      {"2", "DSP ID: ", {"Show Rtp Input Buffer - Please enter DSP ID: "}},
      {"0", press, {"Success\r\n"}},
      {"", choice, {"DSP memory access menu:"}},
      {"3", "to read from: ", {}},
      {"1", "to read from: ", {}},
      {"8192", "words to read: ", {}},
      {"2", press, {"Success\r\n\r\n0x2000 : 0x0015 0x0016 \r\n"}},
      {"", choice, {"DSP memory access menu:"}},
  });
  EXPECT_EQ(dsps().memoryWord(1, 8192), 21);
  EXPECT_EQ(dsps().memoryWord(1, 8193), 22);
  EXPECT_EQ(dsps().memoryWord(1, 8194), dsppeer__unwrittenWord(8194));
}

TEST_F(DspMonViews, DectHomologationSwitchesAndReset)
{
  auto menu = [](const char* softMute, const char* others) {
    return std::string("DSP monitor Dect homolgation menu:\n\r\n\r0 - Return to the main menu\n\r\n\r") +
           "1 - Toggle Soft Mute            " + softMute + "\n\r2 - Toggle Artificial Echo      " + others +
           "\n\r3 - Toggle Line Echo Canceller  " + others + "\n\r4 - Toggle Echo Suppression     " + others +
           "\n\r\r\nYour choice, please: ";
  };
  run({
      {"8", choice, {menu("Default", "Default")}},
      {"2", choice, {}},
      {"3", choice, {}},
      {"4", choice, {menu("Default", "Off")}},
      {"x", choice, {"DSP monitor main menu:"}},
      {"6", choice, {}},
      {"1", "wish to reset: ", {}},
      {"2", choice, {"DSP monitor command menu:"}},
  });
  EXPECT_TRUE(dsps().waitFor([&] { return dsps().eventsOf("reset").size() == 1; }));
  EXPECT_EQ(dsps().eventsOf("reset").at(0).dsp, 2);
}

// After a software load whose tone-detector function wants more than a
// thousand dial and congestion tone detectors of the baseplate's DSP.
class DspMonBigBoard : public DspMonTest {
 protected:
  std::vector<DspPeerDspS> board() const override
  {
    std::vector<DspPeerDspS> dsps = DspMonTest::board();
    dsps[0].counts[60] = 600;  // dial tone detectors
    dsps[0].counts[86] = 900;  // congestion tone detectors
    return dsps;
  }
  void SetUp() override
  {
    DspMonTest::SetUp();
    if (HasFatalFailure()) return;
    DspPeerBytes load = dsppeer__signal(0x470A, 144);
    load[57 + 9] = 255;  // the count of firmware function 9
    const size_t registrations = dsps().eventsOf("register").size();
    board_->send(board_->spid("crDspManProc"), load);
    ASSERT_TRUE(dsps().waitFor([&] { return dsps().eventsOf("register").size() > registrations; }));
  }
};

TEST_F(DspMonBigBoard, CountsOfFourDigitsShowTheirFirstThree)
{
  const RunS done = session(script({{"2", choice, {}},
                                    {"1", press, {}},
                                    {"", choice, {}},
                                    {"2", press, {}},
                                    {"", choice, {}},
                                    {"3", press, {}},
                                    {"", choice, {}}}));
  ASSERT_EQ(done.status, 0) << done.out;
  const std::string out = dspmontest__plain(done.out);
  // The by-type view counts in full.
  unsigned total = 0;
  const std::regex byType("There are (\\d+) total ");
  for (std::sregex_iterator it(out.begin(), out.end(), byType), end; it != end; ++it) total += std::stoul((*it)[1]);
  ASSERT_GE(total, 1000u) << out;
  std::smatch shown;
  ASSERT_TRUE(std::regex_search(out, shown, std::regex("In the whole system there are (\\S+) total resources")));
  EXPECT_EQ(shown[1].str(), std::to_string(total).substr(0, 3));
  ASSERT_TRUE(std::regex_search(out, shown, std::regex("In DSP 0 there are (\\S+) total resources")));
  // DSPs 1 and 2 have eight each.
  EXPECT_EQ(shown[1].str(), std::to_string(total - 16).substr(0, 3));
  EXPECT_NE(out.find("In DSP 1 there are 8   total resources"), std::string::npos);
}

}  // namespace
