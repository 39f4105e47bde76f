#include "oselerroroutput.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

OselErrorPrintfFn oselErrorPrintfPtr = nullptr;

void osel_setErrorReportFunction(OselErrorPrintfFn function) {
  __atomic_store_n(&oselErrorPrintfPtr, function, __ATOMIC_RELEASE);
}

void oselerror__printf(const char* format, ...) {
  OselErrorPrintfFn output = __atomic_load_n(&oselErrorPrintfPtr, __ATOMIC_ACQUIRE);
  if (!output) return;
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  output("%s", text);
}
