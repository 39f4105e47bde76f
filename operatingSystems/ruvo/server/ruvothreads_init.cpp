#include <algorithm>
#include <cstring>

#include "ruvOCsd.h"
#include "ruvoProtocol.h"
#include "ruvocliserprint.h"
#include "ruvologger.h"
#include "ruvomodule.h"
#include "ruvothreads.h"

namespace {

constexpr int kThreadsInitTrace = 't';
constexpr uint32_t kTraceInit = 0x1;

uint32_t serverIpv4;
uint32_t serverNetmask;

void infoOpenToNewModule(RuvoThreadData* td, void* moduleRef) {
  ruvothreads__sendInfoOpen(*static_cast<uint32_t*>(moduleRef), td);
}

void noteServerAddress(uint32_t ipv4, uint32_t netmask) {
  if (serverIpv4 || !ipv4) return;
  serverIpv4 = ipv4;
  serverNetmask = netmask;
  const auto* a = reinterpret_cast<const uint8_t*>(&serverIpv4);
  const auto* m = reinterpret_cast<const uint8_t*>(&serverNetmask);
  RUVOCLISERPRINT(kThreadsInitTrace, "ip v4 address of server: %u.%u.%u.%u", a[0], a[1], a[2], a[3]);
  RUVOCLISERPRINT(kThreadsInitTrace, "ip v4 netmask of server: %u.%u.%u.%u", m[0], m[1], m[2], m[3]);
}

}  // namespace

int ruvothreads__init(int socket, uint8_t* message, uint32_t length) {
  ruvoCsInitRec request;
  if (socket == -1) {
    RUVOCLISERPRINT(kThreadsInitTrace, "may not happen in file %s", __FILE_NAME__);
    return __LINE__;
  }
  // Without its fixed part the init is garbage: the connection ends.
  if (!ruvoProtocol__read(message, length, request)) {
    RUVOLOG('d', "socket %i: CS_INIT of %u bytes - connection closed", socket, length);
    ruvOCsd__close(socket);
    return __LINE__;
  }
  // One module per connection: a second init on it is refused.
  if (ruvomodule__findSdIni(socket)) {
    RUVOLOG('d', "socket %i: second CS_INIT refused", socket);
    return __LINE__;
  }
  // The name is taken only from within the message; the module cuts it.
  uint32_t nameStart = uint32_t(ruvoCsInit__nameOffset) + request.nameOffset;
  const char* name = nullptr;
  uint16_t nameLength = 0;
  if (nameStart < length) {
    name = reinterpret_cast<const char*>(message + nameStart);
    nameLength = uint16_t(std::min<uint32_t>(request.nameLength, length - nameStart));
  }
  int error = 0;
  uint32_t moduleRef = 0;
  if (ruvomodule__newM(&error, &moduleRef, socket, nameLength, name) != 0) {
    RUVOCLISERPRINT(kThreadsInitTrace, "may not happen in file %s", __FILE_NAME__);
    return __LINE__;
  }
  ruvomodule__setSdOut(moduleRef, socket);
  ruvomodule__setClientVersionInfo(moduleRef, request.major, request.minor, request.patch);
  noteServerAddress(request.ipv4, request.netmask);

  ruvoScEnvRec env = ruvoProtocol__scEnv(uint16_t(ruvothread__supportMaxThreads), moduleRef);
  if (ruvologger__TRA_SC & kTraceInit) {
    ruvologger__tra_sc(__FILE_NAME__, __LINE__, reinterpret_cast<const uint8_t*>(&env), sizeof env);
  }
  ruvomodule__sendMessage(moduleRef, &env, sizeof env);
  ruvothreads__forEachNewestFirst(infoOpenToNewModule, &moduleRef);
  return 0;
}
