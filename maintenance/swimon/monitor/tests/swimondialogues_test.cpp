// The dialogues of brol's switch-monitor session: change of a receiving
// time slot, recording highway time slots, recording a call and ISDN loops,
// each a script of typed lines and the session's answers.

#include "support/swimonDialogues.h"
#include "testpeersshell.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace swimondialogues_test {

TEST_F(SwiMonDialogues, Scripts)
{
  const std::string refused = "Switching command failed due to error 5 (CrConErrorC::SwitchingError)";
  std::filesystem::create_directories(rooted("/home/orbalin/logs/swi"));
  std::ofstream(rooted("/home/orbalin/logs/swi/recordedFromHw1Ts5.wav")) << "old";
  struct ScriptS {
    const char* name;
    std::vector<StepS> steps;
  };
  const ScriptS scripts[] = {
      {"cr with highway 3",
       {{"cr", "Please enter the port reference : "},
        {"12", "Please enter the channel : "},
        {"1", "Please enter the HW : "},
        {"3", swimonMenu}}},
      {"cr with an unknown nibble",
       {{"cr", "Please enter the port reference : "},
        {"12", "Please enter the channel : "},
        {"1", "Please enter the HW : "},
        {"2", "Please enter the TS : "},
        {"127", "Please enter the Nibble, B, L, H : "},
        {"x", swimonMenu}}},
      {"sr with nothing running", {{"sr", "No recorder running!\r\n"}}},
      {"rt with five files", {{"rt", "Please enter the Number of Wave Files [1..4] : "},
                              {"5", "The entery was out of range!" + swimonMenu}}},
      {"rt with two files",
       {{"rt", "Please enter the Number of Wave Files [1..4] : "},
        {"2", "No recorder running!\r\nPlease enter the Hw [0..2] of wave file 1: "},
        {"1", "Please enter the Ts [0..127] of wave file 1: "},
        {"5", "Please enter the Hw [0..2] of wave file 2: "},
        {"1", "Please enter the Ts [0..127] of wave file 2: "},
        {"6", "The HwTs recorder is running for 4 minutes\r\n"
              "File /home/orbalin/logs/swi/recordedFromHw1Ts5.wav was removed!\r\n"},
        {"x", "The entery was out of range!" + swimonMenu},
        {"sr", "Recording stopped!\r\n"},
        {"sr", "No recorder running!\r\n"}}},
      {"rpc not a number", {{"rpc", "Please enter the PortReference: "}, {"abc", "The entry was not a number!" + swimonMenu}}},
      {"rpc out of range",
       {{"rpc", "Please enter the PortReference: "}, {"4096", "The entery was out of range!" + swimonMenu}}},
      {"rpc", {{"rpc", "Please enter the PortReference: "},
               {"7", "Please enter the Channel: "},
               {"2", "Please enter if files should be indexed [y/n]: "},
               // The switching process refuses the start; its answer follows the menu.
               {"y", swimonMenu, refused}}},
      {"spc", {{"spc", "Please enter the PortReference: "},
               {"7", "Please enter the Channel: "},
               // The switching process refuses each stop; its answer is shown.
               {"2", refused},
               {"3", refused},
               {"q", "The entry was not a number!" + swimonMenu}}},
      {"spc not a number", {{"spc", "Please enter the PortReference: "}, {"q", "The entery was not a number!" + swimonMenu}}},
      {"nf not a number", {{"nf", "Please enter the Number of Files [1..4] : "}, {"q", swimonMenu}}},
      {"il", {{"il", "\r\n isdn LOOP's connected\r\n\r\n"}}},
  };
  const int client = session();
  ASSERT_GE(client, 0);
  for (const ScriptS& script : scripts) {
    SCOPED_TRACE(script.name);
    run(client, script.steps);
  }
  EXPECT_FALSE(std::filesystem::exists(rooted("/home/orbalin/logs/swi/recordedFromHw1Ts5.wav")));
  close(client);
}

// The channel typed for "cr" reaches the switching process whole: with
// its tracing on, its text names the port and channel it looked for.
TEST_F(SwiMonDialogues, CrSendsTheChannelAsTyped)
{
  const std::string refused = "Switching command failed due to error 44 (CrConErrorC::SwitchingError)";
  const struct {
    const char* port;
    const char* channel;
    std::string named;
  } rows[] = {
      {"12", "7", "pRef:012,007"},
      {"12", "300", "pRef:012,300"},
      {"4094", "65535", "pRef:4094,65535"},
  };
  const int client = session();
  ASSERT_GE(client, 0);
  type(client, "1\r");
  ASSERT_NE(readUntil(client, "SwiMgr - Tracing turned on.\r\n").find("SwiMgr - Tracing turned on.\r\n"),
            std::string::npos);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.channel);
    run(client, {{"cr", "Please enter the port reference : "},
                 {row.port, "Please enter the channel : "},
                 {row.channel, "Please enter the HW : "},
                 {"1", "Please enter the TS : "},
                 {"5", "Please enter the Nibble, B, L, H : "}});
    type(client, "B\r");
    const std::string named = "Change Receiving TS aborted, switch object not found, " + row.named + "\r\n";
    std::string answered = readUntil(client, refused);
    // The trace lines come on their own time, maybe after the answer.
    if (answered.find(named) == std::string::npos) answered += readUntil(client, named);
    EXPECT_NE(answered.find(named), std::string::npos) << answered;
  }
  close(client);
}

// "rpc" and "spc" take the channel as an 8-bit number: a larger one is not
// a number, and the call of the channel its low byte names is left alone.
// With tracing on, the switching process names each port and channel it
// looked for; the last stop's name comes after those of every step before.
TEST_F(SwiMonDialogues, RpcAndSpcTakeTheChannelAsAnEightBitNumber)
{
  const std::string refused = "Switching command failed due to error 5 (CrConErrorC::SwitchingError)";
  const std::string notANumber = "The entry was not a number!" + swimonMenu;
  const StepS port = {"7", "Please enter the Channel: "};
  const std::vector<StepS> scripts[] = {
      {{"rpc", "Please enter the PortReference: "}, port, {"300", notANumber}},
      {{"rpc", "Please enter the PortReference: "}, port, {"256", notANumber}},
      {{"rpc", "Please enter the PortReference: "},
       port,
       {"255", "Please enter if files should be indexed [y/n]: "},
       {"n", swimonMenu, refused}},
      {{"spc", "Please enter the PortReference: "}, port, {"300", notANumber}},
      {{"spc", "Please enter the PortReference: "}, port, {"255", "", refused}, {"256", notANumber}},
      {{"spc", "Please enter the PortReference: "}, port, {"45", "", refused}},
  };
  const std::string last = "pRef:007,045\r\n";
  const int client = session();
  ASSERT_GE(client, 0);
  type(client, "1\r");
  ASSERT_NE(readUntil(client, "SwiMgr - Tracing turned on.\r\n").find("SwiMgr - Tracing turned on.\r\n"),
            std::string::npos);
  std::string all;
  for (const auto& script : scripts) {
    all += run(client, script);
    // Out of step, each later line would only wait in vain.
    if (HasFailure()) break;
  }
  if (!HasFailure() && all.find(last) == std::string::npos) all += readUntil(client, last);
  std::vector<std::string> named;
  const std::string notFound = "Call Recorder aborted, switch object not found, pRef:";
  for (size_t at = all.find(notFound); at != std::string::npos; at = all.find(notFound, at + 1))
    named.push_back(all.substr(at + notFound.size(), all.find("\r\n", at) - at - notFound.size()));
  EXPECT_EQ(named, (std::vector<std::string>{"007,255", "007,255", "007,045"})) << all;
  close(client);
}

TEST_F(SwiMonRecorder, TwoSlotsOfAHighwayBecomeWaveFilesThatSoxiReads)
{
  const int client = session();
  ASSERT_GE(client, 0);
  run(client, {{"rt", "Please enter the Number of Wave Files [1..4] : "},
               {"2", "No recorder running!\r\nPlease enter the Hw [0..2] of wave file 1: "},
               {"1", "Please enter the Ts [0..127] of wave file 1: "},
               {"5", "Please enter the Hw [0..2] of wave file 2: "},
               {"1", "Please enter the Ts [0..127] of wave file 2: "},
               {"6", "The HwTs recorder is running for 4 minutes\r\n"},
               {"x", "The entery was out of range!" + swimonMenu}});
  EXPECT_TRUE(dsps_->waitFor([&] { return recorderStarts() == 2; })) << "a DSP recorder for each slot";
  run(client, {{"sr", "Recording stopped!\r\n"}});
  const uint32_t wavePlayer = spid("crWplWavePlayerProc");
  const struct {
    uint16_t channel;
    const char* file;
    size_t samples;
  } files[] = {{172, "recordedFromHw1Ts5.wav", 800}, {173, "recordedFromHw1Ts6.wav", 1600}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    send(wavePlayer, lastBlock(f.channel, f.samples));
    const std::string path = rooted(std::string("/home/orbalin/logs/swi/") + f.file);
    const std::string samples = std::to_string(f.samples) + "\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (testpeers__shell("soxi -s " + path + " 2>/dev/null") != samples &&
           std::chrono::steady_clock::now() < deadline)
      usleep(50000);
    EXPECT_EQ(testpeers__shell("soxi -s " + path + " 2>&1"), samples);
    EXPECT_EQ(testpeers__shell("soxi -e " + path + " 2>&1"), "A-law\n");
  }
  close(client);
}

// One in-service ISDN basic-rate port on the board's switching device.
class SwiMonIsdnLoops : public SwiMonDialogues {
 protected:
  static constexpr uint16_t isdnPort = 12;
  std::vector<PortTablePortS> portTable() const override
  {
    PortTablePortS isdn{isdnPort, 5, 3, 20, 0x5100, 0x9000, 0, {}};
    isdn.channels[0] = {1, 4, 2, 40};
    isdn.channels[1] = {1, 5, 2, 41};
    return {isdn};
  }
  void board(ExchangeSimConfigS& config, DspPeerDspS&) const override { config.ports[isdnPort] = {3, 0, 5, true}; }
};

TEST_F(SwiMonIsdnLoops, IlTwiceSetsAndRemovesTheLoopsOfEveryBChannel)
{
  const int client = session();
  ASSERT_GE(client, 0);
  run(client, {{"il", "\r\n isdn LOOP's connected\r\n\r\n"}});
  EXPECT_EQ(ports_->crossConnects(), 4u) << "each B channel's send side joined to its receive side, both ways";
  run(client, {{"il", "\r\n LOOP's disconnected\r\n\r\n"}});
  EXPECT_EQ(ports_->crossConnects(), 0u);
  run(client, {{"il", "\r\n isdn LOOP's connected\r\n\r\n"}});
  EXPECT_EQ(ports_->crossConnects(), 4u) << "set again";
  close(client);
}

}  // namespace
