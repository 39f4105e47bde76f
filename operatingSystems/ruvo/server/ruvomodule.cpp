#include "ruvomodule.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ruvoCliSerStr.h"
#include "ruvoProtocol.h"
#include "ruvocliserprint.h"
#include "ruvoidarray.h"
#include "ruvologger.h"
#include "ruvomemory.h"

namespace {

constexpr int kModuleTrace = 'm';
constexpr uint32_t kPingSeconds = 2;  // a ping goes when the counter exceeds this
constexpr uint32_t kPingTraceBit = 0x100000;

ruvoSidarray modules{"ruvOmodule", nullptr};

RuvoModuleRec* find(uint32_t reference) {
  if (reference == 0) return nullptr;
  int error = 0;
  int wasFree = 0;
  void* data = nullptr;
  ruvoidarray__getDataPtr(modules, &error, &wasFree, reference, &data);
  if (!data) RUVOLOG('d', "RUVOMODULE already free");
  return static_cast<RuvoModuleRec*>(data);
}

template <typename F>
void forEachModule(F f) {
  for (uint32_t i = 1; i <= ruvoidarray__capacity(modules); ++i) {
    if (auto* record = static_cast<RuvoModuleRec*>(ruvoidarray__dataAt(modules, uint16_t(i), nullptr))) {
      f(record);
    }
  }
}

}  // namespace

int ruvomodule__newM(int* error, uint32_t* referenceOut, int socket, uint16_t nameLength, const char* name) {
  *error = 0;
  if (!referenceOut) {
    *error = EFAULT;
    return 108;
  }
  uint32_t reference = 0;
  void* data = nullptr;
  int result = ruvoidarray__getIndexAndDataPtr(modules, error, &reference, &data, sizeof(RuvoModuleRec));
  if (result) {
    RUVOLOG('d', "fill retInt=%i", result);
    return 112;
  }
  auto* record = static_cast<RuvoModuleRec*>(data);
  record->reference = reference;
  record->sdIni = socket;
  record->sdOut = -1;
  size_t length = 0;
  while (name && length < nameLength && length + 1 < RUVOMODULE__NAME_BYTES && name[length]) ++length;
  if (length) std::memcpy(record->name, name, length);
  record->name[length] = 0;
  record->nameLength = uint16_t(length + 1);
  *referenceOut = reference;
  return 0;
}

const RuvoModuleRec* ruvomodule__get(uint32_t reference) { return find(reference); }

void ruvomodule__setSdOut(uint32_t reference, int socket) {
  if (RuvoModuleRec* record = find(reference)) record->sdOut = socket;
}

void ruvomodule__setClientVersionInfo(uint32_t reference, uint32_t major, uint32_t minor, uint32_t patch) {
  RuvoModuleRec* record = find(reference);
  if (!record) return;
  RUVOCLISERPRINT(kModuleTrace, "ruvo client version %u.%u.%u  socket:%4u  module:%s", major, minor, patch,
                  unsigned(record->sdIni), record->name);
  char text[48];
  snprintf(text, sizeof text, "RTRUVO_VERSION=%u.%u.%u", major, minor, patch);
  ruvoCliSerStr__Free(record->versionText);
  record->versionText = ruvoCliSerStr__Add(text, "");
}

int ruvomodule__delM(int* error, uint32_t reference) {
  *error = 0;
  RuvoModuleRec* record = find(reference);
  if (!record) return 0;
  ruvoCliSerStr__Free(record->versionText);
  record->versionText = nullptr;
  void* data = record;
  return ruvoidarray__retIndexAndData(modules, error, nullptr, &reference, &data);
}

void ruvomodule__sendTo(uint32_t reference, RuvOCsdWriteRequest** request) {
  RuvoModuleRec* record = find(reference);
  if (!record || !request || !*request) return;
  RuvOCsdWriteRequest* r = *request;
  auto* header = static_cast<ruvoProtocol__Header*>(const_cast<void*>(r->segment[0].borrowed));
  if (header && header->appendedLength && header->appendedAddr) {
    r->segments = 2;
    r->segment[1] = {};
    r->segment[1].length = uint16_t(header->appendedLength);
    r->segment[1].owned = reinterpret_cast<void**>(&header->appendedAddr);
  }
  if (record->sdOut == -1) return;
  ruvOCsd__dataWriteWithSd(record->sdOut, request);
}

void ruvomodule__sendMessage(uint32_t reference, void* message, uint32_t length) {
  auto* request = static_cast<RuvOCsdWriteRequest*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(RuvOCsdWriteRequest)));
  request->segments = 1;
  request->segment[0].length = uint16_t(length);
  request->segment[0].borrowed = message;
  RuvOCsdWriteRequest* taken = request;
  ruvomodule__sendTo(reference, &taken);
  if (taken) {
    // Not taken: an owned appended part still belongs to the message.
    if (taken->segments == 2 && taken->segment[1].owned) {
      ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, taken->segment[1].owned);
    }
    void* p = taken;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
  }
}

void ruvomodule__call4Modules(void (*function)(uint32_t, void*, uint32_t), void* message, uint32_t length) {
  if (!ruvomodule__checkPattern()) return;
  forEachModule([&](RuvoModuleRec* record) { function(record->reference, message, length); });
}

uint32_t ruvomodule__findSdIni(int socket) {
  uint32_t found = 0;
  int count = 0;
  forEachModule([&](RuvoModuleRec* record) {
    if (record->sdIni == socket) {
      found = record->reference;
      ++count;
    }
  });
  return count == 1 ? found : 0;
}

void ruvomodule__addSeconds(uint32_t seconds) {
  forEachModule([&](RuvoModuleRec* record) {
    record->pingCounter += seconds;
    if (record->sdOut == -1) {
      int error = 0;
      ruvomodule__delM(&error, record->reference);
      return;
    }
    if (record->pingCounter <= kPingSeconds) return;
    record->pingCounter = 0;
    RUVOCLISERPRINT(kModuleTrace, "send ping mRef=0x%08X, mName=%s", record->reference, record->name);
    auto ping = ruvoProtocol__serverMsg<ruvoScPingRec>(SC_PING);
    ping.moduleRef = record->reference;
    if (ruvologger__TRA_SC & kPingTraceBit) {
      ruvologger__tra_sc(__FILE_NAME__, __LINE__, reinterpret_cast<const uint8_t*>(&ping), sizeof ping);
    }
    ruvomodule__sendMessage(record->reference, &ping, sizeof ping);
  });
}

bool ruvomodule__checkPattern() {
  uint32_t pattern = ruvoidarray__pattern(modules);
  if (pattern == RUVOIDARRAY__PATTERN) return true;
  RUVOCLISERPRINT(kModuleTrace, "wrong ruvoidarray__aptr->pattern=0x%08X", pattern);
  return false;
}
