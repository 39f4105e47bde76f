// Call control for run.sh: once brol's switching process answers, plays the
// day of the exchange (callstory.h) round after round, with a pause between
// rounds, one line per step on standard output.
//
//   callcontrol [rounds [pause seconds]]   rounds 0 (default): without end
//
// Exit status 0 when every round succeeded, 1 when one failed, 2 when brol
// was not found.

#include "callstory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

const uint32_t brolStartMs = 120000;

void say(const std::string& line)
{
  printf("callcontrol: %s\n", line.c_str());
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
  const unsigned rounds = argc > 1 ? unsigned(strtoul(argv[1], nullptr, 10)) : 0;
  const unsigned pauseSeconds = argc > 2 ? unsigned(strtoul(argv[2], nullptr, 10)) : 10;
  const char* root = getenv("OSEL_ROOT");
  CallControlPeerC peer;
  say("waiting for brol's crSwiContProc");
  if (!peer.open("ccCallStoryProc", brolStartMs)) {
    say("brol's crSwiContProc did not answer");
    return 2;
  }
  CallStoryC story(peer, say, root != nullptr ? root : "");
  bool allOk = story.start();
  for (unsigned round = 1; rounds == 0 || round <= rounds; ++round) {
    if (round > 1) {
      std::this_thread::sleep_for(std::chrono::seconds(pauseSeconds));
      // A restarted brol has a switching process of its own.
      if (!peer.find(brolStartMs)) {
        say("brol's crSwiContProc did not answer");
        return 2;
      }
    }
    allOk = story.round(round) && allOk;
  }
  return allOk ? 0 : 1;
}
