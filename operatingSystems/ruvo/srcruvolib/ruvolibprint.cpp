#include "ruvolibprint.h"

#include "ruvolibendpoint.h"
#include "ruvoclisermemory.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::atomic<ruvolib__PrintfFunc> staticPrintfFunc{nullptr};

}  // namespace

void ruvolib__setPrintfFunc(ruvolib__PrintfFunc hook) { staticPrintfFunc = hook; }

void ruvolib__printf(const char* fmt, ...) {
  const ruvolib__PrintfFunc hook = staticPrintfFunc;
  RuvoLibEndpoint* endpoint = ruvolib__threadPtr;
  if (hook == nullptr || endpoint == nullptr) return;
  if (endpoint->printfBuffer == nullptr) {
    endpoint->printfBuffer =
        static_cast<char*>(ruvoclisermemory__csMalloc(__FILE_NAME__, __LINE__, 0, ruvolib__printfBufferSize));
  }
  va_list args;
  va_start(args, fmt);
  vsnprintf(endpoint->printfBuffer, ruvolib__printfTextMax, fmt, args);
  va_end(args);
  hook(endpoint->printfBuffer);
}

void ruvolib__exitInternal() {
  sleep(1);
  exit(66);
}

void ruvolib__mayNotBeHappen(int line) {
  RUVOCLISERPRINT('F', " may not be happen! module=%s, line=%i", __FILE_NAME__, line);
  sync();
  ruvolib__exitInternal();
}
