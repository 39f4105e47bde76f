// Time of one call built and deleted on this node: rounds of a two-way
// connection request (0x6C09), its deletion (0x6C0F) and the 0x6C52
// round trip that shows both handled, through the switching test program
// with fake endpoints against a private ruvo.
//
// Baseline, same run and program: the 0x6C52 round trip alone. The ratio
// of the medians is what the connection work adds to a plain request.
//
// Run by hand, as root: brolcallbench [rounds] (from the build directory's
// switching/core/, beside the switching test program).

#include "support/brolCalls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace brolCalls;

const uint32_t limitMs = 5000;
const uint32_t batch = 100;

struct RigS {
  RuvoLibEndpoint* me = nullptr;
  uint32_t swi = 0;
};

bool sendBytes(const RigS& rig, const ExsimBytes& bytes)
{
  return testpeers__send(rig.me, rig.swi, broltest__word(bytes, 0), static_cast<uint32_t>(bytes.size()),
                         {bytes.begin() + 4, bytes.end()}) == 0;
}

bool awaitSignal(const RigS& rig, uint32_t sigNo)
{
  void* sig = testpeers__waitSignal(rig.me, sigNo, limitMs);
  if (sig == nullptr) return false;
  testpeers__free(rig.me, sig);
  return true;
}

// Microseconds per round, one entry per batch.
bool measure(const std::function<bool()>& round, std::vector<double>& perRound)
{
  const auto start = std::chrono::steady_clock::now();
  for (uint32_t i = 0; i < batch; ++i)
    if (!round()) return false;
  perRound.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                     batch);
  return true;
}

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
  const uint32_t batches = argc > 1 ? std::max(1, atoi(argv[1])) / batch + 1 : 20;
  TestPeerServerC server;
  if (!server.start()) return fprintf(stderr, "no kernel server: %s\n", server.output().c_str()), 1;
  ExchangeSimConfigS config;
  config.ports = {{isdnPort, {3, 0}}, {analogPort, {1, 0}}};
  ExchangeSimC exchange(config);
  BrolChildC program;
  if (!exchange.start() || !program.start()) return fprintf(stderr, "the program did not start\n"), 1;
  RigS rig;
  rig.me = testpeers__open("ctl");
  if (rig.me == nullptr) return 1;
  rig.swi = testpeers__hunt(rig.me, "crSwiContProc", limitMs);
  const uint32_t aux = testpeers__hunt(rig.me, "crAllMainProc", limitMs);
  for (uint32_t process : {rig.swi, aux}) {
    const ExsimBytes startUp = exsim__startUpSignal(2);
    if (testpeers__send(rig.me, process, 897, 12, {startUp.begin() + 4, startUp.end()}) != 0) return 1;
    void* answer = testpeers__waitSignal(rig.me, 898, limitMs);
    if (answer == nullptr) return fprintf(stderr, "no start-up answer\n"), 1;
    testpeers__free(rig.me, answer);
  }
  if (!exchange.waitFor("osLnhSupervisionProc", 0x0C11, 1)) return 1;
  sendBytes(rig, allocRequest(analogPort, 0, 1));
  sendBytes(rig, allocRequest(isdnPort, 1, 3));
  if (!program.waitForOutput("ace 2 link count=1")) return fprintf(stderr, "no endpoints\n"), 1;

  const ExsimBytes barrier = broltest__signal(statisticsSig, 8);
  const ExsimBytes create = command({0x6C09, 0x77, analogPort, 0, isdnPort, 1, 0, 0});
  const ExsimBytes remove = command({0x6C0F, 0x77, 0, 0, 0, 0, 0, 0});
  auto plain = [&] { return sendBytes(rig, barrier) && awaitSignal(rig, statisticsSig); };
  auto call = [&] {
    return sendBytes(rig, create) && sendBytes(rig, remove) && sendBytes(rig, barrier) &&
           awaitSignal(rig, statisticsSig);
  };
  std::vector<double> plainUs, callUs;
  // Warm-up, then the two alternate batch by batch.
  if (!measure(plain, plainUs) || !measure(call, callUs)) return fprintf(stderr, "a round failed\n"), 1;
  plainUs.clear();
  callUs.clear();
  for (uint32_t b = 0; b < batches; ++b)
    if (!measure(plain, plainUs) || !measure(call, callUs)) return fprintf(stderr, "a round failed\n"), 1;
  if (testpeers__waitSignal(rig.me, failureSig, 0) != nullptr) return fprintf(stderr, "a request failed\n"), 1;
  const double baseline = median(plainUs), rounds = median(callUs);
  printf("rounds: %u\n0x6C52 round trip alone: %.1f us\n0x6C09 + 0x6C0F + 0x6C52: %.1f us\nratio: %.2f\n",
         batches * batch, baseline, rounds, rounds / baseline);
  ruvo__close(rig.me);
  return 0;
}
