#include "ruvocliserprintlog.h"

#include "ruvoCliSerConfig.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t reopenEvery = 2000;
constexpr uint32_t rotateAfter = 200000;
constexpr uint32_t syncRequest = 1000000;

// Client threads share the log; the server's one thread takes no lock.
class LogLock {
 public:
  explicit LogLock(ruvocliserthread__Data* data) : log_(data->printLog), locked_(data->lockMarker == 'Y') {
    if (locked_) pthread_mutex_lock(&log_->mutex);
  }
  ~LogLock() {
    if (locked_) pthread_mutex_unlock(&log_->mutex);
  }
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

 private:
  ruvocliserprint__Log* log_;
  bool locked_;
};

void closeLog(ruvocliserprint__Log* log) {
  if (log->file) std::fclose(log->file);
  log->file = nullptr;
}

void startAfresh(ruvocliserprint__Log* log, const char* name) {
  log->file = std::fopen(name, "w");
  log->totalCount = 0;
  log->reopenCount = 0;
}

}  // namespace

void ruvocliserprintlog__write(ruvocliserthread__Data* data, const char* line) {
  const char* name = ruvoCliSerConfig__CliSerPrintOutputFile;
  LogLock lock(data);
  ruvocliserprint__Log* log = data->printLog;
  if (!log->openedBefore) {
    startAfresh(log, name);
    log->openedBefore = 1;
  } else if (!log->file) {
    log->file = std::fopen(name, "a");
  }
  if (!log->file) return;
  const uint32_t written = uint32_t(std::strlen(line)) + 1;
  std::fprintf(log->file, "%s\n", line);
  std::fflush(log->file);  // readers and a sudden end see whole lines
  log->totalCount += written;
  log->reopenCount += written;
  if (log->reopenCount > reopenEvery) {
    closeLog(log);
    log->reopenCount -= reopenEvery;
    log->file = std::fopen(name, "a");
  }
  if (log->file && log->totalCount > rotateAfter) {
    closeLog(log);
    if (ruvoCliSerConfig__CliSerPrintOutputFile2) std::rename(name, ruvoCliSerConfig__CliSerPrintOutputFile2);
    startAfresh(log, name);
  }
}

void ruvocliserprintlog__close(ruvocliserthread__Data* data) {
  LogLock lock(data);
  closeLog(data->printLog);
}

void ruvocliserprint__printToFileSync() {
  ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  if (!data || !ruvoCliSerConfig__CliSerPrintOutputFile) return;
  LogLock lock(data);
  data->printLog->reopenCount += syncRequest;
}
