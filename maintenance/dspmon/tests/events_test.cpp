// What reaches the session unasked: detector events and trace lines.

#include "support/dspMonTest.h"

#include <thread>

namespace events_test {

using DspMonEvents = DspMonTest;

const char press[] = "Press return to continue: ";
const char choice[] = "Your choice, please: ";

uint16_t code(unsigned replyClass, unsigned channel) { return static_cast<uint16_t>(replyClass << 10 | channel << 4); }

// A DTMF digit on every channel of DSP 0: only the detector the session
// took has an owner to tell.
void digitOnEveryChannel(DspDriverPeerC& dsps, uint16_t digit)
{
  for (unsigned channel = 0; channel < 32; ++channel) dsps.sendRaw(dsppeer__reply(0, code(2, channel), digit));
}

TEST_F(DspMonEvents, DtmfDigitsOfADetectorTheSessionTookAndNoneAfterTheSessionEnded)
{
  struct CaseS {
    uint16_t data;
    const char* shows;
  };
  // The DSP's digit data and the session's text of its tone code.
  const CaseS cases[] = {{14, "A * "}, {13, "A d "}, {5, "A 5 "},  {0, "A 0 "},
                         {15, "A # "}, {10, "A a "}, {12, "A c "}, {0x141, "A X"}};
  std::vector<std::string> shown;
  for (const CaseS& row : cases) {
    shown.push_back(row.shows);
    shown.push_back("DTMF tone was just received\r\n");
  }
  run(
      {
          {"7", choice, {}},
          {"7", choice, {}},
          {"7", "to allocate: ", {"Please enter the number of Tone Detector Resources to allocate: "}},
          {"1", press, {"A new TONE DETECTOR resource is allocated and connected"}},
          {"", "A X", shown},
          {"0", choice, {}},
          {"0", "Exiting the monitor.", {}},
      },
      [&] {
        ASSERT_TRUE(waitForOutput("A new TONE DETECTOR resource is allocated and connected"));
        for (const CaseS& row : cases) digitOnEveryChannel(dsps(), row.data);
      });
  // The detector outlives the session: its events are dropped now.
  digitOnEveryChannel(dsps(), 14);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const RunS next = session(script({{"0", "Exiting the monitor.", {}}}));
  EXPECT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(next.out.find("DTMF"), std::string::npos) << next.out;
}

TEST_F(DspMonEvents, DialToneStatesOfADetectorTheSessionTook)
{
  const uint16_t states[] = {1, 0};  // the DSP's data: active, inactive
  run(
      {
          {"7", choice, {}},
          {"7", choice, {}},
          {"9", choice, {"1 - Dial Tone Decoder: Allocate and connect"}},
          {"1", "to allocate: ", {}},
          {"1", press, {"A new DIAL TONE DETECTOR resource is allocated and connected"}},
          {"", "Dial tone is inactive", {"Dial tone is active\r\n", "Dial tone is inactive\r\n"}},
      },
      [&] {
        ASSERT_TRUE(waitForOutput("A new DIAL TONE DETECTOR resource is allocated and connected"));
        for (uint16_t state : states)
          for (unsigned channel = 0; channel < 32; ++channel)
            dsps().sendRaw(dsppeer__reply(0, code(8, channel), state));
      });
}

TEST_F(DspMonEvents, TraceLinesAsTheyComeWhileTheCommandTraceIsShown)
{
  run(
      {
          {"5", "(Channel not ready)",
           {"DSP monitor Dsp Switching:\n\r\n\r\r\n", "DspId  0, Error: 0430, 4000 (Channel not ready)\r\n"}},
          {"", choice, {"DSP monitor main menu:"}},
      },
      [&] {
        ASSERT_TRUE(waitForOutput("DSP monitor Dsp Switching:"));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        dsps().sendRaw(dsppeer__reply(0, code(1, 3), 0x4000));
      });
}

}  // namespace
