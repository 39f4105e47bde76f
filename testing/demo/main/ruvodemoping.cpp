// ruvodemoping: the process "demoPing" finds demoPong, watches it and sends
// it a ping every second.

#include "ruvodemo.h"

#include <cstdio>

namespace {

const uint32_t tickMs = 1000;
const int huntRounds = 20;  // of pollMs each: how long demoPong may take to appear

// demoPong's spid, 0 when it did not appear in time or a stop came.
uint32_t findPong(RuvoLibEndpoint* me) {
  void* hunt = ruvodemo__signal(me, ruvodemo__found);
  ruvo__hunt(me, "demoPong", &hunt);
  for (int round = 0; round < huntRounds && !ruvodemo__stopped(); ++round) {
    void* found = ruvodemo__receive(me, {ruvodemo__found});
    if (found == nullptr) continue;
    const uint32_t pong = ruvo__sender(me, &found);
    ruvodemo__free(me, found);
    return pong;
  }
  return 0;
}

void requestTick(RuvoLibEndpoint* me) {
  void* tick = ruvodemo__signal(me, ruvodemo__tick);
  ruvo__request_tmo(me, tickMs, &tick);
}

}  // namespace

int main() {
  ruvodemo__catchStop();
  RuvoLibEndpoint* me = ruvo__open("demoPing", 0, 0);
  if (me == nullptr) {
    std::fprintf(stderr, "demoPing: no kernel server\n");
    return 1;
  }
  const uint32_t pong = findPong(me);
  if (pong == 0) {
    std::fprintf(stderr, "demoPing: demoPong did not appear\n");
    ruvo__close(me);
    return 1;
  }
  void* gone = ruvodemo__signal(me, ruvodemo__pongGone);
  ruvo__attach(me, &gone, pong);
  std::printf("demoPing: found demoPong 0x%08X, pinging every second\n", pong);
  std::fflush(stdout);
  requestTick(me);
  uint32_t round = 0;
  uint32_t answered = 0;
  while (!ruvodemo__stopped()) {
    void* signal = ruvodemo__receive(me, {ruvodemo__tick, ruvodemo__pong, ruvodemo__pongGone});
    if (signal == nullptr) continue;
    const uint32_t sigNo = ruvodemo__word(signal, 0);
    ruvodemo__free(me, signal);
    if (sigNo == ruvodemo__pongGone) {
      std::printf("demoPing: demoPong ended\n");
      break;
    }
    if (sigNo == ruvodemo__pong && ++answered % 10 == 0) {
      std::printf("demoPing: %u round trips through ruvo\n", answered);
      std::fflush(stdout);
    }
    if (sigNo == ruvodemo__tick) {
      void* ping = ruvodemo__signal(me, ruvodemo__ping, ++round);
      if (ping != nullptr) ruvo__send(me, &ping, pong);
      requestTick(me);
    }
  }
  ruvo__close(me);
  std::printf("demoPing: closed\n");
  return 0;
}
