#include "ruvO_Lmodule.h"

#include <arpa/inet.h>
#include <cstring>

#include "ruvOCsd.h"
#include "ruvO_Cmodule.h"
#include "ruvoCliSerConfig.h"
#include "ruvoCliSerStr.h"
#include "ruvocliserbase.h"
#include "ruvologger.h"

namespace {

constexpr uint32_t kTcpBits = RUVOCSD__TCP | RUVOCSD__SERVER_SIDE | RUVOCSD__USER_MODULE;
constexpr uint32_t kUdsBits = RUVOCSD__UDS | RUVOCSD__SERVER_SIDE | RUVOCSD__USER_MODULE;

RuvOLmoduleState tcpState;
RuvOLmoduleState udsState;
char* udsPath;

RuvOLmoduleState* checkedModuleListener(void* state) {
  if (state != &tcpState && state != &udsState) ruvocliserbase__abort1WhileMayNotBeHappen(__FILE__, __LINE__);
  return static_cast<RuvOLmoduleState*>(state);
}

uint32_t openWith(RuvOLmoduleState* state, RuvOCsdListenerParams& params) {
  params.user = state;
  params.openReady = ruvO_Lmodule__OpenReady;
  params.accept = ruvO_Lmodule__Accept;
  params.closed = ruvO_Lmodule__Closed;
  params.reuseAddr = 1;
  params.nonBlocking = 1;
  if (ruvOCsd__openListener(&params) != 0) state->value = 0;
  return state->value;
}

}  // namespace

void ruvO_Lmodule__init() {
  tcpState = {};
  udsState = {};
  ruvO_Lmodule_tcpip__open(&tcpState);
  ruvO_Lmodule_uds__open(&udsState);
}

uint32_t ruvO_Lmodule_tcpip__open(RuvOLmoduleState* state) {
  if (state->value) return state->value;
  const char* address = ruvoCliSerConfig__ServerBindToIpV4Addr;
  if (!address) return 0;
  in_addr ipv4{};
  if (inet_pton(AF_INET, address, &ipv4) != 1) {
    RUVOLOG('d', "ServerBindToIpV4Addr %s is no IPv4 address", address);
    return 0;
  }
  RuvOCsdListenerParams params{};
  params.ctrlBits = kTcpBits;
  params.ipv4 = ipv4.s_addr;
  params.port = htons(ruvoCliSerConfig__ClientConnectToPortNo);
  state->value = kTcpBits;
  return openWith(state, params);
}

uint32_t ruvO_Lmodule_uds__open(RuvOLmoduleState* state) {
  if (state->value) return state->value;
  const char* path = ruvoCliSerConfig__UdsFileName;
  if (!path || std::strcmp(path, "?") == 0) return 0;
  if (!udsPath) udsPath = ruvoCliSerStr__Add(path, "");
  RuvOCsdListenerParams params{};
  params.ctrlBits = kUdsBits;
  params.udsPath = udsPath;
  state->value = kUdsBits;
  return openWith(state, params);
}

void ruvO_Lmodule__postSelect() {}

int ruvO_Lmodule__OpenReady(int sd, void* user, uint32_t, int error) {
  RuvOLmoduleState* state = checkedModuleListener(user);
  state->sd = sd;
  state->error = error;
  if (error) {
    state->value = 0;
    return 73;
  }
  return 0;
}

void ruvO_Lmodule__Accept(int, void* user, int newSd, uint32_t ctrlBits, void*) {
  checkedModuleListener(user);
  ruvO_Cmodule__adopt(newSd, ctrlBits);
}

void ruvO_Lmodule__Closed(int, void* user) { checkedModuleListener(user)->value = 0; }
