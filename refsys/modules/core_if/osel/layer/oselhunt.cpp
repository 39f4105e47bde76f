#include "oselhunt.h"

#include "oselnocancel.h"
#include "oselramlog.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselthreaddata.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

const uint32_t supervisionSignalSize = 12;
char supervisionThreadName[oselThreadNameSize];

int64_t nowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// -1 waits without limit; a limit that has run out still polls once.
int32_t remainingMs(int64_t deadline) {
  if (deadline < 0) return -1;
  const int64_t left = deadline - nowMs();
  return left > 0 ? static_cast<int32_t>(left) : 0;
}

// A hunt that gave up leaves its request at the kernel, so a hunt answer may
// belong to an earlier name; only an answer from a process of another name is
// passed over (an unknown name, a process already gone, is taken as before).
bool mayAnswer(RuvoLibEndpoint* linx, uint32_t spid, const char* name) {
  OselNoCancel noCancel;
  char* found = nullptr;
  const int result = ruvo__get_name(linx, spid, &found);
  const bool otherName = result == 0 && found != nullptr && found[0] != '\0' && std::strcmp(found, name) != 0;
  if (found != nullptr) ruvo__free_name(linx, &found);
  return !otherName;
}

uint32_t localHunt(const char* name, int32_t milliseconds, void** huntSig) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return 0;
  if (huntSig != nullptr) {
    OselNoCancel noCancel;
    ruvo__hunt(linx, name, huntSig);
    return 0;
  }
  uint32_t cached = 0;
  {
    OselNoCancel noCancel;
    ruvo__huntCache(linx, name, &cached);
    if (cached != 0 && td_getThreadDataFromSpid(cached) != nullptr) return td_getTidFromSpid(cached);
    ruvo__hunt(linx, name, nullptr);
  }
  const uint32_t filter[] = {2, oselSigHunt, oselSigShutdown};
  const int64_t deadline = milliseconds < 0 ? -1 : nowMs() + milliseconds;
  uint32_t found = 0;
  do {
    void* sig = oselreceive__local(remainingMs(deadline), filter);
    if (sig == nullptr) return 0;
    if (oselsignal__number(sig) != oselSigHunt) {
      osel_freeSig(&sig);
      return 0;
    }
    {
      OselNoCancel noCancel;
      found = ruvo__sender(linx, &sig);
    }
    osel_freeSig(&sig);
  } while (!mayAnswer(linx, found, name));
  if (cached != 0 && cached != found) {
    oselramlog__printf("[OSEL] ######## localHunt spidc=0x%08X spid=0x%08X %s\n", cached, found, name);
  }
  return td_getTidFromSpid(found);
}

}  // namespace

uint32_t osel_hunt(const char* name) { return localHunt(name, -1, nullptr); }

uint32_t osel_huntWithTimeout(const char* name, int32_t milliseconds) { return localHunt(name, milliseconds, nullptr); }

uint32_t osel_huntWithoutTimeout(const char* name, void** huntSig) { return localHunt(name, -1, huntSig); }

uint32_t osel_attachToThreadId(uint32_t tid, void** sig) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return 0;
  const uint32_t spid = td_getSpidFromTid(tid);
  OselNoCancel noCancel;
  return ruvo__attach(linx, sig, spid);
}

int osel_detach(uint32_t* reference) {
  RuvoLibEndpoint* linx = getLinx();
  if (linx == nullptr) return -1;
  OselNoCancel noCancel;
  return ruvo__detach(linx, reference);
}

void osel_linx_setSupSetting(uint32_t kind, uint32_t value) {
  const uint32_t tid = osel_hunt("osel_linx");
  void* sig = osel_allocSig(supervisionSignalSize, oselSigSupervision);
  if (sig == nullptr) return;
  memcpy(static_cast<uint8_t*>(sig) + 4, &kind, sizeof kind);
  memcpy(static_cast<uint8_t*>(sig) + 8, &value, sizeof value);
  osel_sendSigToThreadId(tid, &sig);
  osel_freeSig(&sig);
}

void osel_linx_setSupervisionThreadName(const char* name) {
  if (supervisionThreadName[0] == '\0') snprintf(supervisionThreadName, sizeof supervisionThreadName, "%s", name);
}
