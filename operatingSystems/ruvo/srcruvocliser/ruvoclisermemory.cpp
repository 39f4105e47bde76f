#include "ruvoclisermemory.h"

#include "ruvocliserbase.h"
#include "ruvoclisermemoryblock.h"
#include "ruvocliserthread.h"

#include <atomic>
#include <cstdlib>
#include <pthread.h>
#include <sanitizer/asan_interface.h>

using ruvoclisermemory::pools, ruvoclisermemory::endMarkValue, ruvoclisermemory::fatal, ruvoclisermemory::BlockHeader, ruvoclisermemory::Pool, ruvoclisermemory::Module, ruvoclisermemory::ModuleLock, ruvoclisermemory::userBytes, ruvoclisermemory::forEachInUse, ruvoclisermemory::allocCounter, ruvoclisermemory::allocCounterInternal;

namespace {

constexpr size_t headerAndMark = 88;  // header 80 + end mark 8
constexpr size_t largeExtra = 89;     // header, one spare byte, end mark
constexpr size_t largeLimit = 1 << 20;
constexpr size_t maxSize = 0x10000000;

Module modules[ruvoclisermemory__modules];
pthread_mutex_t memMutex;
bool memMutexMade = false;
std::atomic<int32_t> blocksFromSystem{0};
std::atomic<int32_t> countedAllocations{0};

size_t classSize(int pool) { return size_t(1) << (20 - pool); }

int choosePool(size_t size) {
  const size_t need = size + headerAndMark;
  if (need >= largeLimit) return 0;
  for (int pool = pools - 1; pool >= 1; --pool) {
    if (classSize(pool) > need) return pool;
  }
  return 0;
}

uint64_t elapsedNs() { return ruvocliserthread__dataPtr ? ruvocliserthread__dataPtr->elapsedNs : 0; }

void initPool(Pool& pool) {
  pool.freeFirst = pool.freeLast = nullptr;
  pool.inUseHead = BlockHeader{};
  pool.inUseTail = BlockHeader{};
  pool.inUseHead.next = &pool.inUseTail;
  pool.inUseTail.prev = &pool.inUseHead;
}

// A module used before its registration works without mutex and callbacks.
void preparePools(Module& module) {
  if (module.poolsReady) return;
  for (Pool& pool : module.pool) initPool(pool);
  module.poolsReady = 1;
}

BlockHeader* blockFromSystem(int pool, size_t size) {
  const size_t blockSize = pool == 0 ? size + largeExtra : classSize(pool);
  auto* raw = static_cast<unsigned char*>(std::malloc(blockSize));
  if (!raw) ruvocliserbase__abort2CantAllocMemory(__FILE_NAME__, __LINE__, __FILE_NAME__, __LINE__);
  auto* block = reinterpret_cast<BlockHeader*>(raw);
  block->endMark = raw + blockSize - sizeof endMarkValue;
  std::memcpy(block->endMark, &endMarkValue, sizeof endMarkValue);
  block->pool = pool;
  ++blocksFromSystem;
  return block;
}

BlockHeader* takeFree(Pool& pool) {
  BlockHeader* block = pool.freeFirst;
  if (!block) return nullptr;
  pool.freeFirst = block->next;
  if (!pool.freeFirst) pool.freeLast = nullptr;
  return block;
}

void appendInUse(Pool& pool, BlockHeader* block) {
  block->prev = pool.inUseTail.prev;
  block->next = &pool.inUseTail;
  block->prev->next = block;
  pool.inUseTail.prev = block;
}

void appendFree(Pool& pool, BlockHeader* block) {
  block->next = block->prev = nullptr;
  if (pool.freeLast) {
    pool.freeLast->next = block;
  } else {
    pool.freeFirst = block;
  }
  pool.freeLast = block;
}

// A block is larger than its user asked for: under AddressSanitizer the
// bytes between the user's and the end mark are reported when touched.
void fitToUser(BlockHeader* block, size_t size) {
  auto* user = static_cast<unsigned char*>(userBytes(block));
  ASAN_UNPOISON_MEMORY_REGION(user, size_t(block->endMark - user));
  ASAN_POISON_MEMORY_REGION(user + size, size_t(block->endMark - user) - size);
}

void mutexCall(int result, int line, int module, const char* text) {
  if (result != 0) fatal(line, module, result, text);
}

}  // namespace

namespace ruvoclisermemory {

void fatal(int line, int module, int errNo, const char* text) {
  if (module >= 0 && module < ruvoclisermemory__modules && modules[module].fatal) {
    modules[module].fatal("ruvoCliSerMemory", line, module, errNo, text);
  }
  ruvocliserbase__sigsegvOnDemand();
}

ModuleLock::ModuleLock(int line, int module) : module_(nullptr), line_(line) {
  if (module < 0 || module >= ruvoclisermemory__modules) fatal(line, module, 22, "moduleNo invalid");
  module_ = &modules[module];
  preparePools(*module_);
  if (module_->useMutex) mutexCall(pthread_mutex_lock(&memMutex), line, module, "failed: pthread_mutex_lock(&memMutex)");
}

ModuleLock::~ModuleLock() {
  if (module_->useMutex) {
    mutexCall(pthread_mutex_unlock(&memMutex), line_, int(module_ - modules), "failed: pthread_mutex_unlock(&memMutex)");
  }
}

int32_t allocCounter() { return countedAllocations; }
int32_t allocCounterInternal() { return blocksFromSystem; }

}  // namespace ruvoclisermemory

void ruvoclisermemory__init(int useMutex, int module, ruvoclisermemory__Callback fatalCallback,
                            ruvoclisermemory__Callback error, ruvoclisermemory__Callback debug) {
  if (module < 0 || module >= ruvoclisermemory__modules) fatal(__LINE__, module, 22, "moduleNo invalid");
  Module& entry = modules[module];
  if (entry.registered) return;
  if (useMutex && !memMutexMade) {
    mutexCall(pthread_mutex_init(&memMutex, nullptr), __LINE__, module, "failed: pthread_mutex_init(&memMutex, NULL)");
    memMutexMade = true;
  }
  entry.useMutex = useMutex;
  entry.fatal = fatalCallback;
  entry.error = error;
  entry.debug = debug;
  preparePools(entry);
  entry.registered = 1;
}

void* ruvoclisermemory__malloc(const char* file, int line, int module, size_t size) {
  ModuleLock lock(__LINE__, module);
  if (size > maxSize) fatal(__LINE__, module, 12, "malloc: size too large");
  const int poolNo = choosePool(size);
  Pool& pool = lock.module().pool[poolNo];
  BlockHeader* block = takeFree(pool);
  if (!block) block = blockFromSystem(poolNo, size);
  block->allocNs = elapsedNs();
  block->releaseNs = 0;
  block->allocFile = file;
  block->allocLine = line;
  block->releaseFile = "";
  block->releaseLine = 0;
  block->size = uint32_t(size);
  block->marker = 1;
  appendInUse(pool, block);
  fitToUser(block, size);
  return userBytes(block);
}

void* ruvoclisermemory__calloc(const char* file, int line, int module, size_t count, size_t size) {
  if (size != 0 && count > maxSize / size) fatal(__LINE__, module, 12, "malloc: size too large");
  void* p = ruvoclisermemory__malloc(file, line, module, count * size);
  std::memset(p, 0, count * size);
  return p;
}

void ruvoclisermemory__free(const char* file, int line, int module, void** p) {
  ModuleLock lock(__LINE__, module);
  if (!p || !*p) return;
  BlockHeader* block = static_cast<BlockHeader*>(*p) - 1;
  *p = nullptr;
  block->releaseNs = elapsedNs();
  block->releaseFile = file;
  block->releaseLine = line;
  block->prev->next = block->next;
  block->next->prev = block->prev;
  if (block->pool != 0) {
    appendFree(lock.module().pool[block->pool], block);
    return;
  }
  std::memset(block->endMark, 0, sizeof endMarkValue);
  --blocksFromSystem;
  std::free(block);
}

void ruvoclisermemory__setMarker(const char*, int, int module, int32_t value) {
  ModuleLock lock(__LINE__, module);
  forEachInUse(lock.module(), [value](BlockHeader* block) { block->marker = value; });
}

void* ruvoclisermemory__csMalloc(const char* file, int line, int tag, size_t size) {
  auto* raw = static_cast<unsigned char*>(std::malloc(size + 16));
  if (!raw) ruvocliserbase__abort2CantAllocMemory(__FILE_NAME__, __LINE__, file, line);
  std::memcpy(raw, &file, sizeof file);
  std::memcpy(raw + 8, &line, sizeof line);
  std::memcpy(raw + 12, &tag, sizeof tag);
  return raw + 16;
}

void ruvoclisermemory__csFree(const char*, int, int, void* p) {
  if (p) std::free(static_cast<unsigned char*>(p) - 16);
}

void* ruvoclisermemory__CLIB_malloc(size_t size) {
  void* p = std::malloc(size);
  if (p) ++countedAllocations;
  return p;
}

void ruvoclisermemory__CLIB_free(void* p) {
  if (!p) return;
  --countedAllocations;
  std::free(p);
}
