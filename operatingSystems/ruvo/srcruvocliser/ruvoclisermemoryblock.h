#pragma once
// Internals of the module memory shared by the allocator and its reports.

#include "ruvoclisermemory.h"

#include <cstdint>
#include <cstring>

namespace ruvoclisermemory {

constexpr int pools = 16;
constexpr uint64_t endMarkValue = 0xAFFAAFFAEEEEEEEEULL;

struct BlockHeader {
  BlockHeader* next;  // in-use list; also chains the free list
  BlockHeader* prev;
  unsigned char* endMark;
  int32_t pool;  // 0 for a large block
  uint32_t size;
  uint64_t allocNs;
  uint64_t releaseNs;
  const char* allocFile;
  const char* releaseFile;
  int32_t allocLine;
  int32_t releaseLine;
  int32_t marker;
  int32_t spare;
};
static_assert(sizeof(BlockHeader) == 80, "block header layout");

struct Pool {
  BlockHeader* freeFirst;
  BlockHeader* freeLast;
  BlockHeader inUseHead;  // sentinels of the in-use list
  BlockHeader inUseTail;
};

struct Module {
  int registered;
  int poolsReady;
  int useMutex;
  ruvoclisermemory__Callback fatal;
  ruvoclisermemory__Callback error;
  ruvoclisermemory__Callback debug;
  Pool pool[pools];
};

// Takes the memory mutex for the scope when the module asks for it; an
// invalid module number is a fatal error.
class ModuleLock {
 public:
  ModuleLock(int line, int module);
  ~ModuleLock();
  ModuleLock(const ModuleLock&) = delete;
  ModuleLock& operator=(const ModuleLock&) = delete;
  Module& module() { return *module_; }

 private:
  Module* module_;
  int line_;
};

[[noreturn]] void fatal(int line, int module, int errNo, const char* text);

inline bool endMarkHolds(const BlockHeader* block) {
  uint64_t value;
  std::memcpy(&value, block->endMark, sizeof value);
  return value == endMarkValue;
}

inline void* userBytes(BlockHeader* block) { return block + 1; }

template <typename Visit>
void forEachInUse(Module& module, Visit visit) {
  for (int p = 0; p < pools; ++p) {
    Pool& pool = module.pool[p];
    for (BlockHeader* block = pool.inUseHead.next; block != &pool.inUseTail; block = block->next) visit(block);
  }
}

int32_t allocCounter();
int32_t allocCounterInternal();

}  // namespace ruvoclisermemory
