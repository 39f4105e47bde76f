#include "ruvolibbuffer.h"

#include "ruvolibprint.h"
#include "ruvoCliSerConfig.h"
#include "ruvoCliSerFs.h"
#include "ruvocliserbase.h"
#include "ruvocliserthread.h"
#include "ruvoclisermemory.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const uint32_t poolSizes[ruvolibbuffer__pools] = {32, 96, 232, 416, 1680, 5120, 16415, 64000};
const char* const unknownFile = "unknown";
const int exitPoolFault = 77;

struct Pool {
  ruvolibbuffer__Header* freeHead;
  ruvolibbuffer__Header* freeTail;
  ruvolibbuffer__Header usedHead;  // sentinels of the in-use list
  ruvolibbuffer__Header usedTail;
  uint32_t blockSize;
};

// Entry of a buffer id table: ids are the index with the generation above it.
struct IdEntry {
  uint32_t nextFree;
  uint16_t index;
  uint16_t generation;
  ruvolibbuffer__Header* buffer;
};

struct IdTable {
  std::vector<IdEntry> entries;  // entry 0 is never given out
  uint32_t freeHead = 0;
  uint32_t freeTail = 0;
};

pthread_mutex_t bufferMutex = PTHREAD_MUTEX_INITIALIZER;
Pool pools[ruvolibbuffer__pools];
uint8_t sizeTable[8192];
bool poolsBuilt = false;
// Never destroyed: threads that end while the program exits still free
// their buffers after the static objects are gone.
IdTable* idTables() {
  static IdTable* const tables = new IdTable[ruvoclisermemory__modules];
  return tables;
}

[[noreturn]] void poolFault() { exit(exitPoolFault); }

void lock() {
  if (pthread_mutex_lock(&bufferMutex) != 0) poolFault();
}

void unlock() {
  if (pthread_mutex_unlock(&bufferMutex) != 0) poolFault();
}

void checkHandle(const RuvoLibEndpoint* handle) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle)) poolFault();
}

void appendFreeId(IdTable& table, uint32_t index) {
  table.entries[index].nextFree = 0;
  if (table.freeTail == 0) {
    table.freeHead = index;
  } else {
    table.entries[table.freeTail].nextFree = index;
  }
  table.freeTail = index;
}

void growIdTable(IdTable& table) {
  const uint32_t first = table.entries.empty() ? 1 : static_cast<uint32_t>(table.entries.size());
  if (table.entries.empty()) table.entries.push_back(IdEntry{0, 0, 1, nullptr});
  if (first + 8 > 0x10000) poolFault();
  for (uint32_t index = first; index < first + 8; ++index) {
    table.entries.push_back(IdEntry{0, static_cast<uint16_t>(index), 1, nullptr});
    appendFreeId(table, index);
  }
}

uint32_t takeId(IdTable& table, ruvolibbuffer__Header* buffer) {
  if (table.freeHead == 0) growIdTable(table);
  const uint32_t index = table.freeHead;
  IdEntry& entry = table.entries[index];
  table.freeHead = entry.nextFree;
  if (table.freeHead == 0) table.freeTail = 0;
  entry.buffer = buffer;
  return static_cast<uint32_t>(entry.generation) << 16 | entry.index;
}

// Looks an id up; null for an index outside the table or a stale generation.
IdEntry* findId(IdTable& table, uint32_t id) {
  const uint32_t index = id & 0xFFFF;
  if (index == 0 || index >= table.entries.size()) return nullptr;
  IdEntry& entry = table.entries[index];
  if (entry.generation != (id >> 16)) return nullptr;
  return &entry;
}

void releaseId(IdTable& table, uint32_t id) {
  IdEntry* entry = findId(table, id);
  if (entry == nullptr || entry->buffer == nullptr) poolFault();
  entry->buffer = nullptr;
  entry->generation = static_cast<uint16_t>(entry->generation + 1);
  if (entry->generation == 0) entry->generation = 1;
  appendFreeId(table, entry->index);
}

void unlinkUsed(ruvolibbuffer__Header* header) {
  header->prev->next = header->next;
  header->next->prev = header->prev;
  header->next = header->prev = nullptr;
}

void appendUsed(Pool& pool, ruvolibbuffer__Header* header) {
  header->prev = pool.usedTail.prev;
  header->next = &pool.usedTail;
  pool.usedTail.prev->next = header;
  pool.usedTail.prev = header;
}

void appendFree(Pool& pool, ruvolibbuffer__Header* header) {
  header->freeLink = nullptr;
  if (pool.freeTail == nullptr) {
    pool.freeHead = header;
  } else {
    pool.freeTail->freeLink = header;
  }
  pool.freeTail = header;
}

ruvolibbuffer__Header* takeBlock(uint8_t poolNumber) {
  Pool& pool = pools[poolNumber];
  ruvolibbuffer__Header* header = pool.freeHead;
  if (header != nullptr) {
    pool.freeHead = header->freeLink;
    if (pool.freeHead == nullptr) pool.freeTail = nullptr;
  } else {
    header = static_cast<ruvolibbuffer__Header*>(
        ruvoclisermemory__malloc(__FILE_NAME__, __LINE__, ruvoclisermemory__moduleClient, pool.blockSize));
  }
  return header;
}

uint8_t poolOf(uint32_t size) { return sizeTable[(size - 1) / 8]; }

void buildPools() {
  for (uint32_t pool = 0; pool < ruvolibbuffer__pools; ++pool) {
    if (poolSizes[pool] > 65535 || (pool > 0 && poolSizes[pool] <= poolSizes[pool - 1])) poolFault();
  }
  uint8_t running = 0;
  for (uint32_t size = 1; size < ruvolibbuffer__maxSize; ++size) {
    if (size > poolSizes[running]) ++running;
    sizeTable[(size - 1) / 8] = running;
  }
  for (uint32_t number = 0; number < ruvolibbuffer__pools; ++number) {
    Pool& pool = pools[number];
    pool.freeHead = pool.freeTail = nullptr;
    pool.usedHead = ruvolibbuffer__Header{};
    pool.usedTail = ruvolibbuffer__Header{};
    pool.usedHead.next = &pool.usedTail;
    pool.usedTail.prev = &pool.usedHead;
    pool.blockSize = poolSizes[number] + sizeof(ruvolibbuffer__Header) + 1;
  }
  poolsBuilt = true;
}

void* allocate(const char* file, int line, RuvoLibEndpoint* handle, uint32_t size, uint32_t signalNumber) {
  checkHandle(handle);
  if (size < ruvolibbuffer__minSize) poolFault();
  lock();
  if (size > ruvolibbuffer__maxSize) {
    unlock();
    return nullptr;
  }
  const uint8_t poolNumber = poolOf(size);
  ruvolibbuffer__Header* header = takeBlock(poolNumber);
  std::memset(header, 0, sizeof(*header) + poolSizes[poolNumber]);
  uint8_t* user = static_cast<uint8_t*>(ruvolibbuffer__user(header));
  header->pool = poolNumber;
  header->guard = reinterpret_cast<uint8_t*>(header) + pools[poolNumber].blockSize - 1;
  *header->guard = ruvolibbuffer__guard;
  user[size] = ruvolibbuffer__endMark;
  std::memcpy(user, &signalNumber, sizeof(signalNumber));
  header->sigNo = signalNumber;
  header->memoryModule = ruvoclisermemory__moduleClient;
  header->file = file != nullptr ? file : unknownFile;
  header->line = line;
  header->userSize = size;
  header->ownerSpid = header->senderSpid = handle->spid;
  header->bufferId = takeId(idTables()[ruvoclisermemory__moduleClient], header);
  appendUsed(pools[poolNumber], header);
  unlock();
  header->holder = ruvolibbuffer__heldByUser;
  header->kind = '-';
  header->transfer = '-';
  return user;
}

// Common entry of free and size change: handle, pointer and end mark.
ruvolibbuffer__Header* checkedBuffer(const char* file, int line, RuvoLibEndpoint* handle, void** buffer) {
  checkHandle(handle);
  if (buffer == nullptr || *buffer == nullptr) poolFault();
  ruvolibbuffer__checkEndmark(*buffer, file, line);
  return ruvolibbuffer__header(*buffer);
}

void freeLocked(const char* file, int line, ruvolibbuffer__Header* header) {
  // A buffer freed twice no longer holds its id.
  IdEntry* entry = findId(idTables()[ruvoclisermemory__moduleClient], header->bufferId);
  if (entry == nullptr || entry->buffer != header) poolFault();
  header->holder = ruvolibbuffer__heldByLib;
  header->file = file != nullptr ? file : unknownFile;
  header->line = line;
  unlinkUsed(header);
  appendFree(pools[header->pool], header);
  header->ownerSpid = header->senderSpid = 0;
  releaseId(idTables()[ruvoclisermemory__moduleClient], header->bufferId);
}

// Report lines go into a per-thread buffer of 400 bytes.
thread_local char reportLine[400];

void reportPool(FILE* out, uint32_t number) {
  snprintf(reportLine, sizeof(reportLine), "Pool %2u  size=%u", number, pools[number].blockSize);
  fprintf(out, "%s\n", reportLine);
}

void reportBuffer(FILE* out, const char* addressName, const void* address, ruvolibbuffer__Header* header) {
  if (header->file == nullptr) header->file = "<unknown>";
  snprintf(reportLine, sizeof(reportLine), "%s=0x%016lX %c%c%c sigsize=%6u sigNo=0x%08X %s:%u", addressName,
           reinterpret_cast<unsigned long>(address), header->holder, header->kind, header->transfer,
           header->userSize, header->sigNo, header->file, static_cast<unsigned>(header->line));
  fprintf(out, "%s\n", reportLine);
}

FILE* reportFile = nullptr;

std::string reportFileName() {
  const char* moduleName = ruvocliserthread__dataPtr != nullptr ? ruvocliserthread__dataPtr->process->moduleName : "";
  std::string name;
  for (const char* c = moduleName; *c != '\0'; ++c) {
    if (*c != ' ') name += *c;
  }
  const char* dir = ruvoCliSerConfig__LibStatDir != nullptr ? ruvoCliSerConfig__LibStatDir : ".";
  return std::string(dir) + "/" + name + "_buffer.txt";
}

}  // namespace

int ruvolibbuffer__init(int* error, int module) {
  if (module < 0 || module >= ruvoclisermemory__modules) {
    if (error != nullptr) *error = EINVAL;
    return __LINE__;
  }
  lock();
  idTables()[module] = IdTable{};
  if (module == ruvoclisermemory__moduleClient && !poolsBuilt) buildPools();
  unlock();
  return 0;
}

void ruvolibbuffer__checkEndmark(void* user, const char* file, int line) {
  ruvolibbuffer__Header* header = ruvolibbuffer__header(user);
  if (static_cast<uint8_t*>(user)[header->userSize] == ruvolibbuffer__endMark) return;
  ruvolib__printf("fatal error RUVO endmark incorrect - verified in %s:%i", file, line);
  sleep(2);
  ruvocliserbase__abort1WhileEndmarkUnCorrect(file, line);
}

ruvolibbuffer__Header* ruvolibbuffer__byId(uint32_t bufferId, uint64_t address) {
  lock();
  IdEntry* entry = findId(idTables()[ruvoclisermemory__moduleClient], bufferId);
  ruvolibbuffer__Header* header = entry != nullptr ? entry->buffer : nullptr;
  if (header != nullptr && reinterpret_cast<uint64_t>(ruvolibbuffer__user(header)) != address) header = nullptr;
  unlock();
  return header;
}

void ruvolibbuffer__deliver(ruvolibbuffer__Header* header, uint32_t ownerSpid, uint32_t senderSpid) {
  lock();
  header->holder = ruvolibbuffer__heldByUser;
  header->ownerSpid = ownerSpid;
  header->senderSpid = senderSpid;
  unlock();
}

void ruvolibbuffer__allWithOwnerSpidClose(uint32_t spid) {
  lock();
  for (Pool& pool : pools) {
    for (ruvolibbuffer__Header* h = pool.usedHead.next; h != &pool.usedTail; h = h->next) {
      if (h->ownerSpid == spid && h->holder == ruvolibbuffer__heldByUser) h->holder = ruvolibbuffer__ownerClosed;
    }
  }
  unlock();
}

void ruvolibbuffer__Print() {
  if (reportFile == nullptr) return;
  lock();
  fprintf(reportFile, "\nFree:\n");
  for (uint32_t number = 0; number < ruvolibbuffer__pools; ++number) {
    reportPool(reportFile, number);
    for (ruvolibbuffer__Header* h = pools[number].freeHead; h != nullptr; h = h->freeLink) {
      reportBuffer(reportFile, "sigAddr", ruvolibbuffer__user(h), h);
    }
  }
  fprintf(reportFile, "\nUsed:\n");
  for (uint32_t number = 0; number < ruvolibbuffer__pools; ++number) {
    reportPool(reportFile, number);
    for (ruvolibbuffer__Header* h = pools[number].usedHead.next; h != &pools[number].usedTail; h = h->next) {
      reportBuffer(reportFile, "heaAddr", h, h);
    }
  }
  unlock();
}

void ruvolibbuffer__ctrl() {
  static const std::string name = reportFileName();
  if (ruvoCliSerConfig__LibStatDir != nullptr) ruvoCliSerFs__MkDir(ruvoCliSerConfig__LibStatDir);
  reportFile = fopen(name.c_str(), "wt");
  if (reportFile == nullptr) return;
  ruvolibbuffer__Print();
  fclose(reportFile);
  reportFile = nullptr;
}

void* ruvo__allocFL(const char* file, int line, RuvoLibEndpoint* handle, uint32_t size, uint32_t signalNumber) {
  return allocate(file, line, handle, size, signalNumber);
}

int ruvo__free_bufFL(const char* file, int line, RuvoLibEndpoint* handle, void** buffer) {
  ruvolibbuffer__Header* header = checkedBuffer(file, line, handle, buffer);
  lock();
  freeLocked(file, line, header);
  *buffer = nullptr;
  unlock();
  return 0;
}

uint32_t ruvo__sigsizeFl(const char* file, int line, RuvoLibEndpoint* handle, void** buffer) {
  return checkedBuffer(file, line, handle, buffer)->userSize;
}

uint32_t ruvo__sigsize(RuvoLibEndpoint* handle, void** buffer) {
  return ruvo__sigsizeFl(__FILE_NAME__, __LINE__, handle, buffer);
}

int ruvo__set_sigsizeFl(const char* file, int line, RuvoLibEndpoint* handle, void** buffer, uint32_t newSize) {
  ruvolibbuffer__Header* header = checkedBuffer(file, line, handle, buffer);
  if (newSize < ruvolibbuffer__minSize) poolFault();
  if (newSize > ruvolibbuffer__maxSize) return -1;
  lock();
  header->file = file != nullptr ? file : unknownFile;
  header->line = line;
  if (poolOf(newSize) > header->pool) {
    unlock();
    void* moved = allocate(file, line, handle, newSize, 0);
    std::memcpy(moved, *buffer, header->userSize);
    ruvo__free_bufFL(file, line, handle, buffer);
    *buffer = moved;
    return 0;
  }
  uint8_t* user = static_cast<uint8_t*>(*buffer);
  user[header->userSize] = 'f';
  user[newSize] = ruvolibbuffer__endMark;
  header->userSize = newSize;
  unlock();
  return 0;
}

int ruvo__set_sigsize(RuvoLibEndpoint* handle, void** buffer, uint32_t newSize) {
  return ruvo__set_sigsizeFl(__FILE_NAME__, __LINE__, handle, buffer, newSize);
}

uint32_t ruvo__sender(RuvoLibEndpoint* handle, void** buffer) {
  ruvocliserthread__stamp();
  if (!ruvolib__isOwnHandle(handle) || buffer == nullptr || *buffer == nullptr) {
    errno = EFAULT;
    return 0;
  }
  ruvolibbuffer__checkEndmark(*buffer, __FILE_NAME__, __LINE__);
  return ruvolibbuffer__header(*buffer)->senderSpid;
}
