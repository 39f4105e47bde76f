#include "oselappname.h"

#include <cstdio>

namespace {
char applicationName[16];
}

const char* osLibApplicationName() { return applicationName; }

void osel_setApplicationName(const char* name) {
  snprintf(applicationName, sizeof applicationName, "%s", name);
}
