#include "oselramlog.h"

#include <cstdarg>
#include <cstdio>

namespace {
OselRamlogWriteFn ramlogWriter = nullptr;
}

void oselramlog__setWriter(OselRamlogWriteFn writer) {
  __atomic_store_n(&ramlogWriter, writer, __ATOMIC_RELEASE);
}

void oselramlog__printf(const char* format, ...) {
  OselRamlogWriteFn writer = __atomic_load_n(&ramlogWriter, __ATOMIC_ACQUIRE);
  if (!writer) return;
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  writer(text);
}
