// Client A and client B as two programs with a kernel process each, on a
// private ruvo.

#include "ruvobench.h"

#include "ruvolib.h"
#include "testpeerschild.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <cstring>
#include <unistd.h>

namespace {

const uint32_t echoSig = 0x6000;
const uint32_t replySig = 0x6001;
const uint32_t dataSig = 0x6002;
const uint32_t ackSig = 0x6003;
const uint32_t stopSig = 0x6004;
const uint32_t limitMs = 10000;

// Client B: sends round-trip signals back, counts data and acknowledges.
int echo() {
  RuvoLibEndpoint* me = testpeers__open("benchEcho");
  if (me == nullptr) return 10;
  uint32_t received = 0;
  for (;;) {
    void* signal = nullptr;
    if (ruvo__receive(me, &signal, nullptr) < 0) return 11;
    const uint32_t number = testpeers__sigNo(signal);
    const uint32_t from = ruvo__sender(me, &signal);
    if (number == echoSig) {
      std::memcpy(signal, &replySig, sizeof(replySig));
      ruvo__send(me, &signal, from);
      continue;
    }
    testpeers__free(me, signal);
    if (number == dataSig && ++received % ruvobench__window == 0) testpeers__send(me, from, ackSig);
    if (number == stopSig) break;
  }
  ruvo__close(me);
  return 0;
}

bool roundTrip(RuvoLibEndpoint* me, uint32_t to, uint32_t size) {
  void* signal = ruvo__allocFL(__FILE__, __LINE__, me, size, echoSig);
  if (signal == nullptr || ruvo__send(me, &signal, to) != 0) return false;
  void* reply = testpeers__waitSignal(me, replySig, limitMs);
  if (reply == nullptr) return false;
  testpeers__free(me, reply);
  return true;
}

}  // namespace

bool ruvobench__ruvo(RuvoBenchResultS& result) {
  TestPeerServerC server;
  if (!server.start()) return false;
  const pid_t echoPid = testpeers__forkChild(echo);
  RuvoLibEndpoint* me = testpeers__open("benchMain");
  const uint32_t to = me != nullptr ? testpeers__hunt(me, "benchEcho", limitMs) : 0;
  bool ok = to != 0;
  for (size_t i = 0; i < 4 && ok; ++i) {
    const uint32_t size = ruvobench__sizes[i];
    for (uint32_t n = 0; n < ruvobench__samples(size) + 100 && ok; ++n) {
      const double start = ruvobench__nowUs();
      ok = roundTrip(me, to, size);
      if (n >= 100) result.roundTripUs[i].push_back(ruvobench__nowUs() - start);
    }
  }
  const RuvoBenchCpuS cpu = ruvobench__cpuStart(getpid(), server.pid(), echoPid);
  const double start = ruvobench__nowUs();
  for (uint32_t n = 1; n <= ruvobench__oneWayCount && ok; ++n) {
    ok = testpeers__send(me, to, dataSig, ruvobench__oneWaySize) == 0;
    if (!ok || n % ruvobench__window != 0) continue;
    void* ack = testpeers__waitSignal(me, ackSig, limitMs);
    ok = ack != nullptr;
    if (ok) testpeers__free(me, ack);
  }
  result.oneWayPerSecond = ruvobench__oneWayCount / ((ruvobench__nowUs() - start) / 1e6);
  ruvobench__cpuEnd(cpu, result);
  if (to != 0) testpeers__send(me, to, stopSig);
  testpeers__waitChild(echoPid, limitMs);
  if (me != nullptr) ruvo__close(me);
  return ok;
}
