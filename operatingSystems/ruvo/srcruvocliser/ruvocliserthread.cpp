#include "ruvocliserthread.h"

#include "ruvocliserbase.h"
#include "ruvoclisermemory.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

RUVO_CONSTINIT thread_local ruvocliserthread__Data* ruvocliserthread__dataPtr = nullptr;
RUVO_CONSTINIT thread_local ruvOCP__Globals* ruvOCPtr = nullptr;

namespace {

constexpr uint64_t threadNsPerSecond = 1000000000ULL;
constexpr int registryTag = 1;

// Guards the table, the slot search, the "new" print data, the update numbers
// and the pending counts.
pthread_mutex_t ruvocliserthread__mutex = PTHREAD_MUTEX_INITIALIZER;

ruvocliserthread__Process* process = nullptr;
ruvocliserprint__Log* printLog = nullptr;
ruvocliserthread__Data** table = nullptr;
uint32_t tableSize = 0;

thread_local ruvOCP__Globals baseRecord;

ruvocliserprint__Data newPrintData;
bool newPrintDataFilled = false;
uint32_t nextUpdateNo = 1;

void* zeroAlloc(size_t size) {
  void* p = ruvoclisermemory__csMalloc(__FILE_NAME__, __LINE__, registryTag, size);
  std::memset(p, 0, size);
  return p;
}

// Right-aligned decimal digits of value in width characters, padded with
// pad; the texts are written at every kernel call, so without printf.
void writeDigits(char* text, int width, uint64_t value, char pad) {
  text[width] = '\0';
  int at = width;
  do {
    text[--at] = char('0' + value % 10);
    value /= 10;
  } while (value != 0 && at > 0);
  while (at > 0) text[--at] = pad;
}

// "%10lu" seconds and "%09lu" nanoseconds.
void writeElapsedTexts(ruvocliserthread__Data* data) {
  writeDigits(data->secText, 10, data->elapsedNs / threadNsPerSecond % 10000000000ULL, ' ');
  writeDigits(data->nsText, 9, data->elapsedNs % threadNsPerSecond, '0');
}

void makeProcessRecord(char kind, uint64_t now) {
  process = static_cast<ruvocliserthread__Process*>(zeroAlloc(sizeof *process));
  pthread_mutex_init(&process->mutex, nullptr);
  process->pid = gettid();
  process->startNs = now;
  std::memcpy(process->tag, "[        ][     ]", sizeof process->tag);
  std::memcpy(process->moduleName, "wxyz1234", sizeof process->moduleName);
  printLog = static_cast<ruvocliserprint__Log*>(zeroAlloc(sizeof *printLog));
  pthread_mutex_init(&printLog->mutex, nullptr);
  tableSize = kind == 'S' ? ruvocliserthread__serverSlots : ruvocliserthread__clientSlots;
  table = static_cast<ruvocliserthread__Data**>(zeroAlloc(tableSize * sizeof *table));
}

uint32_t freeSlot() {
  for (uint32_t slot = 0; slot < tableSize; ++slot) {
    if (!table[slot]) return slot;
  }
  ruvocliserbase__sigsegvOnDemand();
}

ruvocliserthread__Data* makeThreadRecord(char kind, uint64_t now) {
  auto* data = static_cast<ruvocliserthread__Data*>(zeroAlloc(sizeof(ruvocliserthread__Data)));
  data->startNs = process->startNs;
  data->elapsedNs = 0;
  std::snprintf(data->secText, sizeof data->secText, "%10lu", 0UL);
  std::snprintf(data->nsText, sizeof data->nsText, "%09lu", (unsigned long)((now - process->startNs) % threadNsPerSecond));
  std::memcpy(data->tag, process->tag, sizeof data->tag);
  if (newPrintDataFilled && newPrintData.updateNo != data->printData.updateNo) {
    data->printData = newPrintData;
    data->pendingUpdates = 0;
  }
  data->process = process;
  data->printLog = printLog;
  data->kind = kind;
  data->lockMarker = kind == 'S' ? 'N' : 'Y';
  data->slot = freeSlot();
  table[data->slot] = data;
  pthread_mutex_init(&data->mutex, nullptr);
  data->printBufferSize = ruvocliserthread__printBufferSize;
  data->printBuffer = static_cast<char*>(zeroAlloc(data->printBufferSize));
  return data;
}

void registerThread(char kind) {
  if (ruvocliserthread__dataPtr) return;
  ruvOCP__initGlobals(kind);
  pthread_mutex_lock(&ruvocliserthread__mutex);
  const uint64_t now = ruvocliserthread__monotonicNs();
  const bool first = process == nullptr;
  if (first) makeProcessRecord(kind, now);
  ruvocliserthread__dataPtr = makeThreadRecord(kind, now);
  pthread_mutex_unlock(&ruvocliserthread__mutex);
  if (!first) return;
  if (kind == 'S') {
    ruvocliserprint__initForServer();
  } else {
    ruvocliserprint__initForClient();
  }
}

}  // namespace

uint64_t ruvocliserthread__monotonicNs() {
  timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) ruvocliserbase__abort1WrongClockGetTime(__FILE_NAME__, __LINE__);
  return uint64_t(now.tv_sec) * threadNsPerSecond + uint64_t(now.tv_nsec);
}

void ruvOCP__initGlobals(char kind) {
  if (ruvOCPtr) return;
  ruvOCPtr = &baseRecord;
  ruvOCPtr->memoryModule = kind == 'S' ? ruvoclisermemory__moduleServer : ruvoclisermemory__moduleClient;
}

void ruvocliserthread__client_open() { registerThread('C'); }

void ruvocliserthread__server_open() { registerThread('S'); }

void ruvocliserthread__close() {
  ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  if (!data) return;
  pthread_mutex_lock(&ruvocliserthread__mutex);
  table[data->slot] = nullptr;
  pthread_mutex_unlock(&ruvocliserthread__mutex);
  pthread_mutex_destroy(&data->mutex);
  ruvoclisermemory__csFree(__FILE_NAME__, __LINE__, registryTag, data->printBuffer);
  ruvoclisermemory__csFree(__FILE_NAME__, __LINE__, registryTag, data);
  ruvocliserthread__dataPtr = nullptr;
}

void ruvocliserthread__setModuleName(const char* name) {
  if (!process || !name) return;
  pthread_mutex_lock(&process->mutex);
  const bool unset = process->moduleName[0] == 'w';
  if (unset) {
    const size_t length = strnlen(name, 8);
    std::memset(process->moduleName, ' ', 8);
    std::memcpy(process->moduleName, name, length);
    process->moduleName[8] = '\0';
    std::snprintf(process->tag, sizeof process->tag, "[%.8s][%05u]", process->moduleName,
                  unsigned(process->pid) % 100000);
  }
  pthread_mutex_unlock(&process->mutex);
  if (unset) RUVOCLISERPRINT(ruvocliserprint__channelNotice, "module name: %s", process->moduleName);
}

const char* ruvocliserthread__moduleName() { return process ? process->moduleName : "wxyz1234"; }

void ruvocliserthread__stamp() { ruvocliserthread__stampAt(ruvocliserthread__monotonicNs()); }

void ruvocliserthread__stampAt(uint64_t nowNs) {
  ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  if (!data) ruvocliserbase__sigsegvOnDemand();
  data->elapsedNs = nowNs - data->startNs;
  writeElapsedTexts(data);
  // Counted up by other threads under the mutex; read here without it.
  if (__atomic_load_n(&data->pendingUpdates, __ATOMIC_RELAXED) != 0) ruvocliserthread__updateRequestDoForThread();
}

void ruvocliserthread__updateRequestNewPrintData(const ruvocliserprint__Data* printData) {
  pthread_mutex_lock(&ruvocliserthread__mutex);
  if (!newPrintDataFilled) {
    std::memset(&newPrintData, 0xAA, sizeof newPrintData);
    newPrintDataFilled = true;
  }
  const bool differs = std::memcmp(printData->flags, newPrintData.flags, sizeof newPrintData.flags) != 0 ||
                       std::memcmp(printData->func, newPrintData.func, sizeof newPrintData.func) != 0;
  if (differs) {
    newPrintData = *printData;
    newPrintData.updateNo = nextUpdateNo++;
    for (uint32_t slot = 0; slot < tableSize; ++slot) {
      if (table[slot]) __atomic_fetch_add(&table[slot]->pendingUpdates, 1, __ATOMIC_RELAXED);
    }
  }
  pthread_mutex_unlock(&ruvocliserthread__mutex);
  ruvocliserthread__updateRequestDoForThread();
}

void ruvocliserthread__updateRequestDoForThread() {
  pthread_mutex_lock(&ruvocliserthread__mutex);
  if (!newPrintDataFilled) {
    std::memset(&newPrintData, 0, sizeof newPrintData);
    newPrintDataFilled = true;
  }
  ruvocliserthread__Data* data = ruvocliserthread__dataPtr;
  if (data) {
    __atomic_store_n(&data->pendingUpdates, 0, __ATOMIC_RELAXED);
    if (data->printData.updateNo != newPrintData.updateNo) data->printData = newPrintData;
  }
  pthread_mutex_unlock(&ruvocliserthread__mutex);
}

void ruvocliserfileid__init() {}
