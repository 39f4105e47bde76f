#pragma once
// The library's own print paths: the printf hook the program installs, the
// error lines of the reader and the internal-error end.

#include "ruvocliserprint.h"

typedef void (*ruvolib__PrintfFunc)(const char* text);

void ruvolib__setPrintfFunc(ruvolib__PrintfFunc hook);

// Formats into the calling endpoint's printf buffer and hands it to the hook;
// nothing without a hook or an endpoint.
void ruvolib__printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Error line on channel 'A'.
#define RUVOLIB_ERROR(text, errNo) \
  RUVOCLISERPRINT('A', "xxxx Error %-20s %5i %-20s %5i", __FILE_NAME__, __LINE__, (text), (errNo))

// A case that cannot occur occurred: fatal print, else exit with status 66.
[[noreturn]] void ruvolib__mayNotBeHappen(int line);

// Ends the program with status 66 after a second (the database's end).
[[noreturn]] void ruvolib__exitInternal();
