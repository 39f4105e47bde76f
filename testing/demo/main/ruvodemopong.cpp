// ruvodemopong: the process "demoPong" answers every ping with a pong.

#include "ruvodemo.h"

#include <cstdio>

int main() {
  ruvodemo__catchStop();
  RuvoLibEndpoint* me = ruvo__open("demoPong", 0, 0);
  if (me == nullptr) {
    std::fprintf(stderr, "demoPong: no kernel server\n");
    return 1;
  }
  std::printf("demoPong: open, answering pings\n");
  std::fflush(stdout);
  while (!ruvodemo__stopped()) {
    void* ping = ruvodemo__receive(me, {ruvodemo__ping});
    if (ping == nullptr) continue;
    void* pong = ruvodemo__signal(me, ruvodemo__pong, ruvodemo__word(ping, 1));
    if (pong != nullptr) ruvo__send(me, &pong, ruvo__sender(me, &ping));
    ruvodemo__free(me, ping);
  }
  ruvo__close(me);
  std::printf("demoPong: closed\n");
  return 0;
}
