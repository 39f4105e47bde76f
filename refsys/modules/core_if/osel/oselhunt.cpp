#include "oselhunt.h"

#include "oselnocancel.h"
#include "oselramlog.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselthreaddata.h"

#include <cstdio>
#include <cstring>

namespace {

const uint32_t supervisionSignalSize = 12;
char supervisionThreadName[oselThreadNameSize];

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
  void* sig = oselreceive__local(milliseconds, filter);
  if (sig == nullptr) return 0;
  if (oselsignal__number(sig) != oselSigHunt) {
    osel_freeSig(&sig);
    return 0;
  }
  uint32_t found = 0;
  {
    OselNoCancel noCancel;
    found = ruvo__sender(linx, &sig);
  }
  osel_freeSig(&sig);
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
