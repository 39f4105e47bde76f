#include "oseltrace.h"

#include "oselappname.h"
#include "oselmutex.h"
#include "oselprintf.h"
#include "oselwraprealfunctions.h"
#include "runSettings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sys/time.h>

namespace {

const size_t nameSize = 256;
const size_t shownSourceLength = 22;

char markerName[nameSize];
char currentName[nameSize];
char previousName[nameSize];
int notReady = 1;
int firstOpen = 1;
int firstLine = 1;
pthread_mutex_t traceMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
char timeText[64];
char lineText[512];

void formatName(char* name, const char* pattern) {
  snprintf(name, nameSize, pattern, runsettings__productPath("/home/orbalin/testit/").c_str(),
           osLibApplicationName());
}

void setTimeText() {
  timeval now{};
  gettimeofday(&now, nullptr);
  struct tm local {};
  localtime_r(&now.tv_sec, &local);
  const size_t length = strftime(timeText, sizeof timeText, "%y.%m.%d  %H:%M:%S", &local);
  snprintf(timeText + length, sizeof timeText - length, ".%06u", static_cast<unsigned>(now.tv_usec));
}

void writeLine(FILE* file, const char* sourceFile, int line, const char* text) {
  const size_t length = strlen(sourceFile);
  const char* shown = length > shownSourceLength ? sourceFile + length - shownSourceLength : sourceFile;
  fprintf(file, "%s T %-22s  :%5i %s\n", timeText, shown, line, text);
}

void writeClockLines(FILE* file) {
  char text[128];
  timespec value{};
  int result = clock_getres(CLOCK_BOOTTIME, &value);
  snprintf(text, sizeof text, "clock_getres  sec: %10li.%09li     retInt=%i", static_cast<long>(value.tv_sec),
           value.tv_nsec, result);
  writeLine(file, "oselprintf", __LINE__, text);
  for (int reading = 0; reading < 2; ++reading) {
    result = clock_gettime(CLOCK_BOOTTIME, &value);
    snprintf(text, sizeof text, "clock_gettime sec: %10li.%09li     retInt=%i", static_cast<long>(value.tv_sec),
             value.tv_nsec, result);
    writeLine(file, "oselprintf", __LINE__, text);
  }
}

// The current trace file opened for appending; null while there is no
// marker (the files are then removed) or when it cannot be opened.
FILE* openTraceFile() {
  FILE* marker = __real_fopen(markerName, "r");
  if (marker == nullptr) {
    remove(currentName);
    remove(previousName);
    firstOpen = 0;
    return nullptr;
  }
  __real_fclose(marker);
  if (firstOpen) {
    remove(previousName);
    rename(currentName, previousName);
    firstOpen = 0;
  }
  return __real_fopen(currentName, "a");
}

}  // namespace

void oselprintf__doStaticInitialisaion() {
  oselmutex__initRecursivePi(&traceMutex);
  formatName(markerName, "%sTraEna-%s");
  formatName(currentName, "%soseltrace-%s-new.log");
  formatName(previousName, "%soseltrace-%s-old.log");
  __atomic_store_n(&notReady, 0, __ATOMIC_RELEASE);
}

void oselTrace__Printf(const char* sourceFile, int line, const char* format, ...) {
  if (__atomic_load_n(&notReady, __ATOMIC_ACQUIRE)) return;
  OselMutexLock locked(&traceMutex);
  setTimeText();
  FILE* file = openTraceFile();
  if (file == nullptr) return;
  if (firstLine) {
    writeClockLines(file);
    firstLine = 0;
  }
  va_list arguments;
  va_start(arguments, format);
  vsnprintf(lineText, sizeof lineText, format, arguments);
  va_end(arguments);
  writeLine(file, sourceFile, line, lineText);
  __real_fclose(file);
}
