// The link listener: accepts the peers' link connections. Closed until the
// first create-connection request; a closed listener is opened again after
// the next select round.

#include <arpa/inet.h>

#include "ruvOCsd.h"
#include "ruvO_Clinx.h"
#include "ruvoCliSerConfig.h"
#include "ruvocliserbase.h"

namespace {

constexpr uint32_t kLinkListenerBits = RUVOCSD__TCP | RUVOCSD__SERVER_SIDE | RUVOCSD__USER_LINX;

struct ListenerEntry {
  uint32_t state;  // 0 closed, else the listener's control bits
  int sd;
  uint32_t ipv4;  // network byte order
  uint16_t port;  // network byte order
};

ListenerEntry listener[3];
bool ruvO_Llinx__openListenerSystemEnabled = false;

ListenerEntry* checkedListener(void* user) {
  if (user != &listener[0]) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  return static_cast<ListenerEntry*>(user);
}

int openReadyLink(int sd, void* user, uint32_t, int error) {
  ListenerEntry* entry = checkedListener(user);
  if (error) {
    entry->state = 0;
  } else {
    entry->sd = sd;
  }
  return error;
}

void acceptLink(int, void* user, int newSd, uint32_t, void*) {
  checkedListener(user);
  ruvO_Clinx__adopt(newSd);
}

void closed(int, void* user) { checkedListener(user)->state = 0; }

void exe_StartListenSocketTCPIP() {
  ListenerEntry& entry = listener[0];
  entry = ListenerEntry{};
  const char* address = ruvoCliSerConfig__SerLinxBindToIpV4Addr ? ruvoCliSerConfig__SerLinxBindToIpV4Addr : "0.0.0.0";
  entry.ipv4 = inet_addr(address);
  entry.port = htons(ruvoCliSerConfig__SerLinxBindToPortNo);
  RuvOCsdListenerParams params{};
  params.ctrlBits = kLinkListenerBits;
  params.ipv4 = entry.ipv4;
  params.port = entry.port;
  params.user = &entry;
  params.openReady = openReadyLink;
  params.accept = acceptLink;
  params.closed = closed;
  params.reuseAddr = 1;
  params.nonBlocking = 1;
  entry.state = kLinkListenerBits;
  if (ruvOCsd__openListener(&params) != 0) entry.state = 0;
}

}  // namespace

void ruvO_Llinx__init() {
  for (ListenerEntry& entry : listener) entry = ListenerEntry{};
}

void ruvO_Llinx__openListenerTry() {
  if (listener[0].state) return;
  ruvO_Llinx__openListenerSystemEnabled = true;
  exe_StartListenSocketTCPIP();
}

void ruvO_Llinx__postSelectTimerDown() {
  if (ruvO_Llinx__openListenerSystemEnabled && listener[0].state == 0) exe_StartListenSocketTCPIP();
}
