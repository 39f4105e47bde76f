#include "oselappname.h"

#include <cstdio>

namespace {

char applicationName[16];

void noApplicationInfo(const char*, uint32_t* entry, uint32_t* codeStart, uint32_t* codeEnd) {
  *entry = *codeStart = *codeEnd = 0;
}

OselApplicationInfoFn applicationInfoQuery = noApplicationInfo;
uint32_t cachedInfo[3];

}  // namespace

const char* osLibApplicationName() { return applicationName; }

void osel_setApplicationName(const char* name) {
  snprintf(applicationName, sizeof applicationName, "%s", name);
}

const char* osel64bit__printf() { return applicationName; }

int osLibUserMode() { return 1; }

void osLibApplicationInfo(uint32_t* entry, uint32_t* codeStart, uint32_t* codeEnd) {
  uint32_t info[3];
  __atomic_load(&cachedInfo[0], &info[0], __ATOMIC_ACQUIRE);
  __atomic_load(&cachedInfo[1], &info[1], __ATOMIC_ACQUIRE);
  __atomic_load(&cachedInfo[2], &info[2], __ATOMIC_ACQUIRE);
  if (info[0] == 0 || info[1] == 0 || info[2] == 0) {
    __atomic_load_n(&applicationInfoQuery, __ATOMIC_ACQUIRE)(applicationName, &info[0], &info[1], &info[2]);
    for (int index = 0; index < 3; ++index) __atomic_store_n(&cachedInfo[index], info[index], __ATOMIC_RELEASE);
  }
  *entry = info[0];
  *codeStart = info[1];
  *codeEnd = info[2];
}

void oselappname__setApplicationInfoQuery(OselApplicationInfoFn query) {
  __atomic_store_n(&applicationInfoQuery, query != nullptr ? query : noApplicationInfo, __ATOMIC_RELEASE);
}
