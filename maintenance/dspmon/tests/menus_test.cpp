// The main menu and the views a session shows of the DSP manager's
// answers, through telnet.

#include "support/dspMonTest.h"

#include <arpa/inet.h>

namespace menus_test {

const std::string mainMenu =
    "DSP monitor main menu:\n\r\n\r0 - Exit the monitor\n\r\n\r1 - View DSP information\n\r2 - View DSP Resource "
    "information\n\r3 - View DSP Switching information\n\r4 - Monitor DSP Resources information\n\r5 - Monitor DSP "
    "switching commands\n\r6 - Send commands to the DSP\n\r7 - Manual Resource alloc / dealloc\n\r8 - Dect "
    "Homologation Switches\n\r9 - Handsfree and Dect Parameter Tuning\n\ra - MF Tone Detector Settings\n\rm - DSP "
    "memory access\n\r\r\nYour choice, please: ";
const std::string resourceMenu =
    "DSP resource menu:\n\r\n\r0 - Return to the main menu\n\r\n\r1 - View all resources\n\r2 - View all resources by "
    "DSP\n\r3 - View all resources by resource type\n\r\r\nYour choice, please: ";

using DspMonMenus = DspMonTest;

TEST_F(DspMonMenus, MainMenuAndResourceMenuChoices)
{
  run({
      {"M", "Your choice, please: ", {mainMenu, "DSP memory access menu:\n\r\n\r0 - Return to the main menu"}},
      {"0", "Your choice, please: ", {mainMenu}},
      {"x", "Your choice, please: ", {mainMenu}},
      {"1", "Press return to continue: ",
       {"DSP monitor Dsp View:\n\r\n\rDsp Location       Sw                            Version  Dsp           "
        "Dfcp\n\r----------------------------------------------------------------------------\n\r\r\n"}},
      {"", "Your choice, please: ", {mainMenu}},
      {"2", "Your choice, please: ", {resourceMenu}},
      {"0", "Your choice, please: ", {"Invalid option\r\n", resourceMenu}},
      {"", "Your choice, please: ", {mainMenu}},
      {"6", "Your choice, please: ", {"DSP monitor command menu:\n\r\n\r0 - Return to the main menu"}},
      {"3", "Your choice, please: ",
       {"DSP monitor Send Command Menu:\n\r\n\r\r\n\n\r*** This feature is not implemented yet ***\n\r\r\n"}},
      {"", "Your choice, please: ", {"DSP monitor command menu:"}},
      {"", "Your choice, please: ", {mainMenu}},
      {"10", "Exiting the monitor.", {"Exiting the monitor."}},
  });
}

TEST_F(DspMonMenus, ASecondClientGetsNoSessionMeanwhile)
{
  const RunS done = session("set second [open \"|timeout 3 telnet 127.0.0.1 " + std::to_string(port()) +
                            " 2>@1\" r]\nafter 2500\nputs \"SECOND:[read $second]:END\"\n" +
                            script({{"0", "Exiting the monitor.", {}}}) + "expect eof\n");
  EXPECT_EQ(done.status, 0) << done.out;
  const size_t second = done.out.find("SECOND:");
  ASSERT_NE(second, std::string::npos) << done.out;
  EXPECT_EQ(done.out.find("Username", second), std::string::npos) << done.out;
  // The port serves again after the session ended.
  EXPECT_EQ(session(script({{"0", "Exiting the monitor.", {}}})).status, 0);
}

TEST_F(DspMonMenus, ResourceListsTooLateOrOfOtherProgramsAndEventsWithoutSessionChangeNothing)
{
  // An address nobody may read, and events for a session that is gone.
  ExsimBytes list = dsppeer__signal(0x4726, 24);
  list[8] = 1;
  dsppeer__put<uint16_t>(list, 10, 1);
  dsppeer__put<uint64_t>(list, 16, 8);
  ExsimBytes dtmf = dsppeer__signal(0x4708, 24);
  dtmf[20] = 11;
  for (const ExsimBytes& bytes : {list, dtmf}) toMonitor(bytes);
  run(
      {
          {"2", "Your choice, please: ", {resourceMenu}},
          {"1", "Your choice, please: ",
           {"Failed to collect resource information, please try again later\r\n", mainMenu},
           500},
      },
      [&] {
        // The DSP manager is kept busy while the session waits for its list.
        ASSERT_TRUE(waitForOutput("View all resources by resource type"));
        ExsimBytes known = dsppeer__signal(0x4701, 24);
        dsppeer__put<uint64_t>(known, 16, 0x7000);
        dsps().setHardwareDelay(2000);
        dsps().sendRaw(known);
        toMonitor(list);
      });
  dsps().setHardwareDelay(0);
  toMonitor(list);
  run({{"0", "Exiting the monitor.", {"Exiting the monitor."}}});
}

}  // namespace
