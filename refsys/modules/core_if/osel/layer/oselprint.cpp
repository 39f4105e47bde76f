#include "oselprint.h"

#include "oselerroroutput.h"

#include <cstdarg>
#include <cstdio>

void oselprint__printf(const char* format, ...) {
  char text[1024];
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  fputs(text, stdout);
  fflush(stdout);
  oselerror__printf("%s", text);
}
