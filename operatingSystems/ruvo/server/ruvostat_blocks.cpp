// The status blocks of the modules (10) and of the processes (90, and per
// process 91 and 92).

#include <cstdlib>
#include <cstring>

#include "ruvomodule.h"
#include "ruvorecv.h"
#include "ruvostat.h"
#include "ruvostat_internal.h"
#include "ruvothreads.h"

namespace {

constexpr uint32_t kNameInRecord = 47;  // name length with its NUL below this
constexpr uint32_t kModuleNameChars = 31;

void put32(uint8_t* p, uint32_t value) { std::memcpy(p, &value, sizeof value); }
void put64(uint8_t* p, int64_t value) { std::memcpy(p, &value, sizeof value); }

uint32_t recordSizeField(uint32_t type, uint32_t recordSize) {
  switch (type) {
    case ruvocliserstat__modules:
    case ruvocliserstat__timeouts:
    case ruvocliserstat__threads:
    case ruvocliserstat__end:
      return 0;
    default:
      return recordSize;
  }
}

uint8_t* newHead(uint32_t type, uint32_t total, uint32_t sizeField, uint32_t recordSize, uint32_t count) {
  auto* block = static_cast<uint8_t*>(std::calloc(1, total));
  if (!block) return nullptr;
  put32(block + ruvocliserstat__atSize, total);
  put32(block + ruvocliserstat__atBlockType, type);
  put32(block + ruvocliserstat__atHeadAndRecord, sizeField);
  put32(block + ruvocliserstat__atRecordSize, recordSize);
  put32(block + ruvocliserstat__atCount, count);
  return block;
}

}  // namespace

uint8_t* ruvostat__newBlock(uint32_t type, uint32_t recordSize, uint32_t count) {
  uint32_t size = recordSizeField(type, recordSize);
  return newHead(type, ruvocliserstat__headSize + (count + 1) * recordSize, size ? ruvocliserstat__headSize + size : 0, size,
                 count);
}

int ruvostat__modules(int* err, uint8_t** block) {
  std::vector<const RuvoModuleRec*> modules;
  ruvomodule__call4Modules(
      [](uint32_t reference, void* user, uint32_t) {
        if (const RuvoModuleRec* module = ruvomodule__get(reference)) {
          static_cast<std::vector<const RuvoModuleRec*>*>(user)->push_back(module);
        }
      },
      &modules, 0);
  *block = ruvostat__newBlock(ruvocliserstat__modules, ruvocliserstat__moduleSize, uint32_t(modules.size()));
  if (!*block) {
    *err = 12;
    return __LINE__;
  }
  uint8_t* record = *block + ruvocliserstat__headSize;
  for (const RuvoModuleRec* module : modules) {
    put32(record, module->reference);
    put64(record + 8, module->sdIni);
    put64(record + 16, module->sdOut);
    size_t length = strnlen(module->name, sizeof module->name);
    if (length > kModuleNameChars) length = kModuleNameChars;
    uint16_t nameLength = module->nameLength;
    std::memcpy(record + 24, &nameLength, sizeof nameLength);
    std::memcpy(record + 26, module->name, length);
    record += ruvocliserstat__moduleSize;
  }
  return 0;
}

int ruvostat__processes(int* err, const std::vector<RuvoThreadData*>& processes, uint8_t** block) {
  *block = ruvostat__newBlock(ruvocliserstat__threads, ruvocliserstat__threadSize, uint32_t(processes.size()));
  if (!*block) {
    *err = 12;
    return __LINE__;
  }
  uint8_t* record = *block + ruvocliserstat__headSize;
  for (const RuvoThreadData* td : processes) {
    bool nameHere = td->nameLength < kNameInRecord;
    put32(record, nameHere ? 1 : 0);
    put32(record + 32, td->spid);
    put32(record + 36, 1);
    put32(record + 40, uint32_t(td->ownerValue));
    put32(record + 48, td->moduleRef);
    record[52] = uint8_t(td->type);
    record[53] = uint8_t(td->state);
    if (nameHere) std::memcpy(record + 54, td->name, td->nameLength);
    record += ruvocliserstat__threadSize;
  }
  return 0;
}

bool ruvostat__nameInRecord(const RuvoThreadData* td) { return td->nameLength < kNameInRecord; }

int ruvostat__name(int* err, const RuvoThreadData* td, uint32_t number, uint8_t** block) {
  uint32_t total = ruvocliserstat__nameHead + td->nameLength;
  *block = newHead(ruvocliserstat__threadName, total, ruvocliserstat__nameHead, 1, 1);
  if (!*block) {
    *err = 12;
    return __LINE__;
  }
  put32(*block + ruvocliserstat__atThreadIndex, number);
  std::memcpy(*block + 32, &td->nameLength, sizeof td->nameLength);
  std::memcpy(*block + 34, td->name, td->nameLength);
  return 0;
}

int ruvostat__receive(int* err, const RuvoThreadData* td, uint32_t number, uint8_t** block) {
  const RuvoRecvData* rd = td->perThreadRecvDataPtr;
  uint32_t count = rd ? rd->filterCount : 0;
  *block = newHead(ruvocliserstat__recvCtrl, ruvocliserstat__recvCtrlHead + ruvocliserstat__filterSize * count,
                   ruvocliserstat__recvCtrlHead, ruvocliserstat__filterSize, count);
  if (!*block) {
    *err = 12;
    return __LINE__;
  }
  put32(*block + ruvocliserstat__atThreadIndex, number);
  if (rd) {
    put32(*block + 32, rd->timeLimitMs);
    put32(*block + 36, rd->tmoRef);
    if (count) std::memcpy(*block + 40, rd->arraySelectSignalsPtr, 4 * count);
  }
  return 0;
}
