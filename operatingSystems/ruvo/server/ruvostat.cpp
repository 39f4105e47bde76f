#include "ruvostat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ruvoProtocol.h"
#include "ruvocliserprint.h"
#include "ruvohunt.h"
#include "ruvologger.h"
#include "ruvomemory.h"
#include "ruvomodule.h"
#include "ruvorecv.h"
#include "ruvosig.h"
#include "ruvostat_internal.h"
#include "ruvothreads.h"

int ruvostat__taskActive = 0;

namespace {

constexpr uint32_t kSlots = 10;
constexpr uint32_t kRequestStatistics = 1;
constexpr uint32_t kRequestMemory = 2;
constexpr uint32_t kStatisticsLength = 8;  // number and request word
constexpr uint32_t kMemoryLength = 20;     // and the three words of the memory check
constexpr uint32_t kStatusFlag = 0x80000;
constexpr uint32_t kJobMemcheck = 1;

struct TaskSlot {
  bool wanted;
  uint32_t number;
  uint32_t serverSpid;
  uint32_t requesterSpid;
};

TaskSlot statSlots[kSlots];

uint32_t get32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void sendDoJob(uint32_t reference, void* message, uint32_t) {
  ruvoScDoJobRec job = *static_cast<ruvoScDoJobRec*>(message);
  job.moduleRef = reference;
  ruvomodule__sendMessage(reference, &job, sizeof job);
}

void memoryOverview(const uint8_t* request) {
  auto job = ruvoProtocol__serverMsg<ruvoScDoJobRec>(SC_DO_JOB);
  job.jobNo = kJobMemcheck;
  for (int i = 0; i < 3; ++i) job.value[i] = get32(request + 8 + 4 * i);
  ruvoclisermemory__doJobMemcheck(RUVOMEMORY__MODULE, &job, sizeof job);
  ruvomodule__call4Modules(sendDoJob, &job, sizeof job);
}

// One chunk as a signal 221 from the server's own process to the requester.
void sendChunk(const TaskSlot& slot, const uint8_t* block, uint32_t offset, uint32_t length, bool last) {
  uint32_t size = ruvocliserstat__chunkOverhead + length;
  auto* chunk =
      static_cast<uint8_t*>(ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, size));
  uint32_t number = ruvoProtocol__sigStatusAnswer;
  uint32_t mark = last ? ruvocliserstat__chunkLast : ruvocliserstat__chunkMore;
  std::memcpy(chunk, &number, 4);
  std::memcpy(chunk + ruvocliserstat__atMark, &mark, 4);
  std::memcpy(chunk + ruvocliserstat__atBlockHead, block, ruvocliserstat__headSize);
  std::memcpy(chunk + ruvocliserstat__atOffset, &offset, 4);
  std::memcpy(chunk + ruvocliserstat__atLength, &length, 4);
  std::memcpy(chunk + ruvocliserstat__chunkData, block + offset, length);

  int err = 0;
  uint32_t sigRef = 0;
  RUVOSIG__MEMBER* record = nullptr;
  if (ruvosig__get(&err, &sigRef, slot.serverSpid) != 0 || ruvosig__get_sigPtr(&err, sigRef, &record) != 0) {
    void* p = chunk;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
    return;
  }
  record->tm = ruvosig__tmSent;
  record->sig = ifSignal{};
  record->sig.sigNo = number;
  record->sig.sigSize = size;
  record->sig.flags = kStatusFlag;
  record->spidFrom = slot.serverSpid;
  record->spidTo = slot.requesterSpid;
  record->bytes = chunk;
  uint32_t recvRef = 0;
  ruvorecv__setSig(&err, &sigRef, &recvRef);
}

void sendBlock(const TaskSlot& slot, const uint8_t* block) {
  uint32_t total = get32(block);
  uint32_t offset = 0;
  do {
    uint32_t length = std::min<uint32_t>(total - offset, ruvocliserstat__chunkMaxData);
    sendChunk(slot, block, offset, length, offset + length >= total);
    offset += length;
  } while (offset < total);
}

void collectProcess(RuvoThreadData* td, void* user) {
  static_cast<std::vector<RuvoThreadData*>*>(user)->push_back(td);
}

// Builds every block of one request in sending order; false (blocks freed)
// when one cannot be built.
bool buildBlocks(std::vector<uint8_t*>& blocks) {
  std::vector<RuvoThreadData*> processes;
  ruvothreads__forEachNewestFirst(collectProcess, &processes);
  int err = 0;
  uint8_t* block = nullptr;
  bool ok = true;
  auto add = [&](int ret) {
    if (ret != 0 || !block) ok = false;
    if (block) blocks.push_back(block);
    block = nullptr;
  };
  add(ruvostat__modules(&err, &block));
  add(ruvorecv__stat(&err, &block));
  add(ruvosig__stat(&err, &block));
  add(ruvotimo__stat(&err, &block));
  add(ruvoatta__stat(&err, &block));
  add(ruvohunt__stat(&err, &block));
  add(ruvostat__processes(&err, processes, &block));
  uint32_t number = 0;
  for (const RuvoThreadData* td : processes) {
    ++number;
    if (!ruvostat__nameInRecord(td)) add(ruvostat__name(&err, td, number, &block));
    const RuvoRecvData* rd = td->perThreadRecvDataPtr;
    if (rd && rd->filterCount) add(ruvostat__receive(&err, td, number, &block));
    if (ruvorecv__queued(td)) {
      int ret = ruvorecv__queueStat(&err, td, &block);
      if (block) std::memcpy(block + ruvocliserstat__atThreadIndex, &number, sizeof number);
      add(ret);
    }
  }
  block = ruvostat__newBlock(ruvocliserstat__end, 0, 0);
  add(0);
  if (!ok) {
    for (uint8_t* built : blocks) std::free(built);
    blocks.clear();
  }
  return ok;
}

}  // namespace

void ruvostat__init() {
  for (uint32_t i = 0; i < kSlots; ++i) statSlots[i] = TaskSlot{false, i, 0, 0};
}

int ruvostat__sendIn(int* err, uint32_t serverSpid, uint32_t requesterSpid, uint32_t size, uint8_t** bytes) {
  *err = 0;
  RuvoSigBytesGuard guard{bytes};
  // Only bytes that are there are read: a short signal is no request.
  const uint8_t* request = bytes ? *bytes : nullptr;
  if (!request || size < kStatisticsLength || get32(request) != ruvoProtocol__sigStatusRequest) return 0;
  uint32_t kind = get32(request + 4);
  if (kind == kRequestStatistics) {
    statSlots[0].wanted = true;
  } else if (kind == kRequestMemory && size >= kMemoryLength) {
    memoryOverview(request);
  } else {
    return 0;
  }
  statSlots[0].serverSpid = serverSpid;
  statSlots[0].requesterSpid = requesterSpid;
  ruvostat__taskActive = 1;
  return 0;
}

void ruvostat__work() {
  for (TaskSlot& slot : statSlots) {
    if (!slot.wanted) continue;
    RUVOCLISERPRINT('t', "ruvostat__work() for=%i ", int(slot.number));
    ruvohunt__stat_cbitNameToThreadId();
    ruvohunt__stat_cbitNameToSearchThreadId();
    std::vector<uint8_t*> blocks;
    if (!buildBlocks(blocks)) continue;
    for (uint8_t* block : blocks) {
      sendBlock(slot, block);
      std::free(block);
    }
    slot.wanted = false;
  }
}
