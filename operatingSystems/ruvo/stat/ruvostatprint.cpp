#include "ruvostatprint.h"

#include <cstdarg>
#include <cstdio>

namespace {

char buffer[512];

}  // namespace

void ruvostatprint__(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vsnprintf(buffer, sizeof(buffer), fmt, args);
  va_end(args);
  std::fputs(buffer, stdout);
  std::fputc('\n', stdout);
}

void ruvostatprint__X(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  vsnprintf(buffer, sizeof(buffer), fmt, args);
  va_end(args);
}

void ruvostat__printStr(const char* text) { ruvostatprint__X("%s", text); }
