// Listings and reports of the blocks in use of a memory module.

#include "ruvoCliSerConfig.h"
#include "ruvoCliSerFs.h"
#include "ruvoCliSerStr.h"
#include "ruvoclisermemory.h"
#include "ruvoclisermemoryblock.h"
#include "ruvocliserprint.h"
#include "ruvocliserthread.h"

#include <cstdarg>
#include <cstdio>
#include <string>

using ruvoclisermemory::BlockHeader, ruvoclisermemory::ModuleLock, ruvoclisermemory::endMarkHolds, ruvoclisermemory::userBytes, ruvoclisermemory::forEachInUse, ruvoclisermemory::allocCounter, ruvoclisermemory::allocCounterInternal;

namespace {

constexpr int32_t allBlocks = -1;
constexpr size_t lineSize = 400;
constexpr uint64_t nsPerSecond = 1000000000ULL;

// Each thread's line buffer, made on first use; it goes with its thread, so
// that a thread that wrote a report and ended leaves nothing behind.
class LineBuffer {
 public:
  LineBuffer() = default;
  LineBuffer(const LineBuffer&) = delete;
  LineBuffer& operator=(const LineBuffer&) = delete;
  ~LineBuffer() { ruvoclisermemory__CLIB_free(ptr_); }
  char* get() {
    if (!ptr_) ptr_ = static_cast<char*>(ruvoclisermemory__CLIB_malloc(lineSize));
    return ptr_;
  }

 private:
  char* ptr_ = nullptr;
};
thread_local LineBuffer bufferPtr;
const char* reportFileName = nullptr;

const char* reportFile() {
  if (!reportFileName && ruvoCliSerConfig__MemmoryDir) {
    char* module = ruvoCliSerStr__CopyRemoveChar(ruvocliserthread__moduleName(), ' ');
    const char* parts[] = {ruvoCliSerConfig__MemmoryDir, "/", module, ".txt", nullptr};
    reportFileName = ruvoCliSerStr__Adder(parts);
    ruvoCliSerStr__Free(module);
  }
  return reportFileName;
}

class Report {
 public:
  Report(bool print, bool toFile) : print_(print), file_(nullptr), buffer_(bufferPtr.get()) {
    if (toFile && reportFile()) {
      ruvoCliSerFs__MkDir(ruvoCliSerConfig__MemmoryDir);
      file_ = std::fopen(reportFileName, "w");
    }
  }
  ~Report() {
    if (file_) std::fclose(file_);
  }
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  void line(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    if (!buffer_) return;
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer_, lineSize, fmt, args);
    va_end(args);
    if (file_) std::fprintf(file_, "%s\n", buffer_);
    if (print_) RUVOCLISERPRINT(ruvocliserprint__channelMemory, "%s", buffer_);
  }

 private:
  bool print_;
  FILE* file_;
  char* buffer_;
};

void writeReport(int moduleNo, int32_t key, bool print, bool toFile) {
  static const char* const legend[] = {
      "column 1: time in secs.nanosecs since system start",
      "column 2: address of usage area",
      "column 3: value of marker",
      "column 4: module number",
      "column 5: index of pool",
      "column 6: requested size",
      "column 7: endmark - if ok then + otherwise ! ",
      "column 8: alloced from file:line ",
  };
  ModuleLock lock(__LINE__, moduleNo);
  Report report(print, toFile);
  const ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  report.line("%s", "");
  report.line("%s.%s allocCounter=%i  allocCounterInternal=%i", data ? data->secText : "", data ? data->nsText : "",
              allocCounter(), allocCounterInternal());
  report.line("%s", "");
  for (const char* text : legend) report.line("%s", text);
  report.line("%s", "");
  forEachInUse(lock.module(), [&](BlockHeader* block) {
    if (key != allBlocks && block->marker != key) return;
    report.line("%10lu.%09lu 0x%016lX %02X %2i %2i %8u %c (%s:%i) ", (unsigned long)(block->allocNs / nsPerSecond),
                (unsigned long)(block->allocNs % nsPerSecond), (unsigned long)uintptr_t(userBytes(block)),
                unsigned(block->marker), moduleNo, int(block->pool), unsigned(block->size),
                endMarkHolds(block) ? '+' : '!', block->allocFile, int(block->allocLine));
  });
}

void reportsFor(int module, uint32_t flags, int32_t key, uint32_t printFlag, uint32_t fileFlag) {
  if (!(flags & (printFlag | fileFlag))) return;
  if (flags & ruvoclisermemory__ctrlAllBlocks) key = allBlocks;
  writeReport(module, key, (flags & printFlag) != 0, (flags & fileFlag) != 0);
}

}  // namespace

void ruvoclisermemory__check(const char*, int, int module, int32_t key) {
  ModuleLock lock(__LINE__, module);
  forEachInUse(lock.module(), [&](BlockHeader* block) {
    if (key != 0 && block->marker != key) return;
    RUVOCLISERPRINT(ruvocliserprint__channelMemory, "moduleNo=%2i oi=%2i %20lu %s:%i", module, int(block->pool),
                    (unsigned long)block->allocNs, block->allocFile, int(block->allocLine));
  });
}

void ruvoclisermemory__ctrl(const char* file, int line, int module, uint32_t flags, int32_t b, int32_t c) {
  if (flags & ruvoclisermemory__ctrlClearMarkers) ruvoclisermemory__setMarker(file, line, module, 0);
  if (flags & ruvoclisermemory__ctrlReplaceMarker) {
    ModuleLock lock(__LINE__, module);
    forEachInUse(lock.module(), [b, c](BlockHeader* block) {
      if (block->marker == b) block->marker = c;
    });
  }
  reportsFor(module, flags, b, ruvoclisermemory__ctrlPrintKeyB, ruvoclisermemory__ctrlFileKeyB);
  reportsFor(module, flags, c, ruvoclisermemory__ctrlPrintKeyC, ruvoclisermemory__ctrlFileKeyC);
}

void ruvoclisermemory__doJobMemcheck(int module, const void* message, size_t length) {
  constexpr size_t valuesEnd = 68;
  if (!message || length < valuesEnd) return;
  const auto* bytes = static_cast<const unsigned char*>(message);
  uint32_t flags;
  int32_t b, c;
  std::memcpy(&flags, bytes + 56, sizeof flags);
  std::memcpy(&b, bytes + 60, sizeof b);
  std::memcpy(&c, bytes + 64, sizeof c);
  ruvoclisermemory__ctrl(__FILE_NAME__, __LINE__, module, flags, b, c);
}
