#include "oselphantom.h"

#include "oselcleanupthread.h"
#include "oselnocancel.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselthread.h"

#include <cstdio>
#include <cstring>
#include <pthread.h>

namespace {

// "p_" and "_0x" with eight digits around the remote name.
const int phantomNameFrame = 13;
const int remoteNameRoom = static_cast<int>(oselThreadNameSize) - 1 - phantomNameFrame;
const uint32_t phantomStack = 1024;

}  // namespace

void oselphantom__name(const char* remoteName, unsigned kernelId, char* buffer) {
  snprintf(buffer, oselThreadNameSize, "%s_%.*s_0x%08X", "p", remoteNameRoom, remoteName, kernelId);
}

void oselphantom__forSenderOf(void* sig) {
  RuvoLibEndpoint* linx = getLinx();
  uint32_t sender = 0;
  {
    OselNoCancel noCancel;
    sender = ruvo__sender(linx, &sig);
  }
  // A phantom in the making is listed before it has its thread id; its
  // maker holds the creation lock until it has, so wait there for it.
  if (sender == 0 || td_getTidFromSpid(sender) != 0) return;
  oselthread__lockPhantomCreation();
  if (td_getThreadDataFromSpid(sender) != nullptr || oselsignal__number(sig) == oselSigCleanup) {
    oselthread__unlockPhantomCreation();
    return;
  }
  char* remoteName = nullptr;
  {
    OselNoCancel noCancel;
    ruvo__get_name(linx, sender, &remoteName);
  }
  if (remoteName == nullptr || remoteName[0] == '\0') {
    OselNoCancel noCancel;
    if (remoteName != nullptr) ruvo__free_name(linx, &remoteName);
    oselthread__unlockPhantomCreation();
    return;
  }
  char name[oselThreadNameSize];
  oselphantom__name(remoteName, sender, name);
  osel_createPhantomThread(name, osel_phantomThread, phantomStack, 0, 0, 0, nullptr, nullptr, sender);
  OselNoCancel noCancel;
  ruvo__free_name(linx, &remoteName);
}

void osel_phantomThread() {
  OselThreadData* data = getThreadData();
  void* attach = osel_allocSig(4, oselSigPhantomAttach);
  {
    OselNoCancel noCancel;
    ruvo__attach(getLinx(), &attach, td_getSpid(data));
  }
  for (;;) {
    void* sig = oselreceive__nextSignal();
    const bool remoteEnded = oselsignal__number(sig) == oselSigPhantomAttach;
    osel_freeSig(&sig);
    if (remoteEnded) break;
  }
  osel_cleanup_thread(pthread_self());
  pthread_exit(nullptr);
}
