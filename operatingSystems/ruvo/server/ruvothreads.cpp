#include "ruvothreads.h"

#include <cstring>
#include <vector>

#include "ruvO_Clinx.h"
#include "ruvoProtocol.h"
#include "ruvoatta.h"
#include "ruvolhd.h"
#include "ruvocliserthread.h"
#include "ruvohunt.h"
#include "ruvologger.h"
#include "ruvomemory.h"
#include "ruvomodule.h"
#include "ruvorecv.h"
#include "ruvothreadsanswer.h"
#include "ruvotimo.h"

namespace {

constexpr uint16_t kFirstGeneration = 0x0100;

struct RuvoSlot {
  RuvoSlot* nextFree;
  RuvoSlot* next;  // used list, newest first
  RuvoSlot* prev;
  uint32_t spid;
  RuvoThreadData* td;  // null while free
};

// Slot records 1..1024; record 0 heads the used list.
RuvoSlot* threadSlots = nullptr;
RuvoSlot usedTail{};
RuvoSlot* freeFirst = nullptr;
RuvoSlot* freeLast = nullptr;
uint32_t ownSpid = 0;

RuvoSlot* takeFreeSlot() {
  RuvoSlot* slot = freeFirst;
  if (!slot) return nullptr;
  freeFirst = slot->nextFree;
  if (!freeFirst) freeLast = nullptr;
  slot->nextFree = nullptr;
  return slot;
}

void giveBackSlot(RuvoSlot* slot) {
  uint16_t generation = uint16_t((slot->spid >> 16) + 1);
  if (generation == 0) generation = 1;
  slot->spid = (uint32_t(generation) << 16) | (slot->spid & 0xFFFF);
  slot->nextFree = nullptr;
  if (freeLast) {
    freeLast->nextFree = slot;
  } else {
    freeFirst = slot;
  }
  freeLast = slot;
}

void mayNotHappen(int ret) {
  if (ret != 0) RUVOLOG('d', "may not happen in file %s", __FILE_NAME__);
}

void registerWithServices(RuvoThreadData* td) {
  int err = 0;
  mayNotHappen(ruvorecv__tnew(&err, td));
  mayNotHappen(ruvohunt__tnew(&err, td));
}

void removeFromServices(RuvoThreadData* td) {
  int err = 0;
  mayNotHappen(ruvoatta__tdel(&err, td));
  mayNotHappen(ruvohunt__tdel(&err, td));
  mayNotHappen(ruvorecv__tdel(&err, td));
  mayNotHappen(ruvotimo__tdel(&err, td));
}

void sendOpenAnswer(const RuvoThreadData* td) {
  auto answer = ruvoProtocol__serverMsg<ruvoScOpenRec>(SC_OPEN);
  answer.spid = td->spid;
  answer.ruvoSpid = ownSpid;
  answer.endpointHandle = td->endpointHandle;
  if (ruvologger__TRA_SC & 0x4) {
    ruvologger__tra_sc(__FILE_NAME__, __LINE__, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, td->name);
  }
  ruvothreads__sendTo(td->moduleRef, &answer, sizeof answer);
}

}  // namespace

void ruvothreads__ModuleInit(uint32_t count) {
  if (count <= ruvothread__supportMaxThreads) count = ruvothread__supportMaxThreads + 1;
  threadSlots = static_cast<RuvoSlot*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, count, sizeof(RuvoSlot)));
  threadSlots[0].next = &usedTail;
  usedTail.prev = &threadSlots[0];
  for (uint32_t slot = 1; slot <= ruvothread__supportMaxThreads; ++slot) {
    threadSlots[slot].spid = (uint32_t(kFirstGeneration) << 16) | slot;
    threadSlots[slot].nextFree = slot < ruvothread__supportMaxThreads ? &threadSlots[slot + 1] : nullptr;
  }
  freeFirst = &threadSlots[1];
  freeLast = &threadSlots[ruvothread__supportMaxThreads];
}

RuvoThreadData* ruvothreads__find(uint32_t spid) {
  uint32_t index = spid & 0xFFFF;
  if (!threadSlots || index == 0 || index > ruvothread__supportMaxThreads) return nullptr;
  const RuvoSlot& slot = threadSlots[index];
  return slot.td && slot.spid == spid ? slot.td : nullptr;
}

uint32_t ruvothreads__ownSpid() { return ownSpid; }

void ruvothreads__openOwnProcess() {
  if (ownSpid == 0) ruvothreads__create(ruvothreads__typeOwn, -1, 0, 0, 0, "#RUVO#");
}

RuvoThreadData* ruvothreads__create(char type, int sd, uint32_t moduleRef, uint64_t endpointHandle,
                                    int64_t ownerValue, const char* name) {
  RuvoSlot* slot = takeFreeSlot();
  if (!slot) return nullptr;
  slot->next = threadSlots[0].next;
  slot->prev = &threadSlots[0];
  slot->next->prev = slot;
  threadSlots[0].next = slot;

  auto* td = static_cast<RuvoThreadData*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(RuvoThreadData)));
  slot->td = td;
  td->spid = slot->spid;
  td->type = type;
  td->state = ruvothreads__stateRunning;
  td->sd = sd;
  td->moduleRef = moduleRef;
  td->endpointHandle = endpointHandle;
  td->ownerValue = ownerValue;
  td->nameLength = uint16_t(std::strlen(name) + 1);
  td->name = static_cast<char*>(ruvoclisermemory__malloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, td->nameLength));
  std::memcpy(td->name, name, td->nameLength);
  td->traceFmgrInotify = std::strcmp(name, "fmgrInotifyEventHandler") == 0;
  td->traceFsEfsFileMgr = std::strcmp(name, "fsEfsFileMgrProc") == 0;
  td->traceIaSip = std::strcmp(name, "iaSipProc") == 0;

  if (type == ruvothreads__typeOwn) {
    ownSpid = td->spid;
  } else {
    if (type == ruvothreads__typeLocal) sendOpenAnswer(td);
    std::vector<uint8_t> info = ruvoProtocol__scInfoOpen(td->spid, td->moduleRef, td->name);
    ruvothreads__sendToAll(info.data(), uint32_t(info.size()));
  }
  registerWithServices(td);
  return td;
}

void ruvothreads__closeProcess(RuvoThreadData* td) {
  RuvoSlot* slot = &threadSlots[td->spid & 0xFFFF];
  ruvolhd__closeLocal(td->type, td->spid, td->name);
  removeFromServices(td);
  if (td->sd > 0) {
    auto answer = ruvoProtocol__serverMsg<ruvoScCloseRec>(SC_CLOSE);
    answer.spid = td->spid;
    if (ruvologger__TRA_SC & 0x8) {
      ruvologger__tra_sc(__FILE_NAME__, __LINE__, reinterpret_cast<const uint8_t*>(&answer), sizeof answer,
                         td->name);
    }
    ruvothreads__sendTo(td->moduleRef, &answer, sizeof answer);
  }
  auto info = ruvoProtocol__serverMsg<ruvoScInfoCloseRec>(SC_INFO_CLOSE);
  info.spid = td->spid;
  info.moduleRef = td->moduleRef;
  ruvothreads__sendToAll(&info, sizeof info);

  slot->prev->next = slot->next;
  slot->next->prev = slot->prev;
  slot->next = slot->prev = nullptr;
  slot->td = nullptr;
  void* name = td->name;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &name);
  void* data = td;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &data);
  giveBackSlot(slot);
}

void ruvothreads__closesocket(int sd, uint32_t moduleRef) {
  ruvomodule__setSdOut(moduleRef, -1);
  std::vector<uint32_t> spids;
  for (RuvoSlot* slot = threadSlots ? threadSlots[0].next : nullptr; slot && slot != &usedTail; slot = slot->next) {
    if (slot->td->sd == sd) {
      slot->td->sd = 0;
      spids.push_back(slot->spid);
    }
  }
  for (uint32_t spid : spids) {
    RuvoThreadData* td = ruvothreads__find(spid);
    if (td && td->type != ruvothreads__typeOwn) ruvothreads__closeProcess(td);
  }
  int err = 0;
  ruvomodule__delM(&err, moduleRef);
}

void ruvothreads__closeWhileSdClosed(int sd) { ruvothreads__closesocket(sd, ruvomodule__findSdIni(sd)); }

void ruvothreads__forEachNewestFirst(void (*fn)(RuvoThreadData* td, void* user), void* user) {
  for (RuvoSlot* slot = threadSlots ? threadSlots[0].next : nullptr; slot && slot != &usedTail; slot = slot->next) {
    fn(slot->td, user);
  }
}

void ruvothreads__sendInfoOpen(uint32_t moduleRef, const RuvoThreadData* td) {
  std::vector<uint8_t> info = ruvoProtocol__scInfoOpen(td->spid, td->moduleRef, td->name);
  ruvothreads__sendTo(moduleRef, info.data(), uint32_t(info.size()));
}

int ruvothreads__huntFromLhd(uint32_t spid, const char* name) {
  constexpr size_t kMaxName = 256;  // with the NUL
  size_t length = strnlen(name, kMaxName) + 1;
  if (length >= kMaxName) return 0;
  RuvoThreadData* td = ruvothreads__find(spid);
  if (!td) return -1;
  int err = 0;
  return ruvohunt__task(&err, td, td, ruvoProtocol__huntSelf, ifSignal{}, uint16_t(length), name);
}

uint32_t ruvothreads__getRemoteProcSpidWithName(uint32_t linkReference, const char* prefix, const char* name) {
  size_t prefixLength = std::strlen(prefix);
  size_t length = prefixLength + std::strlen(name) + 1;
  for (RuvoSlot* slot = threadSlots ? threadSlots[0].next : nullptr; slot && slot != &usedTail; slot = slot->next) {
    const RuvoThreadData* td = slot->td;
    if (td->lhdConnRef == linkReference && td->nameLength == length &&
        std::strcmp(td->name + prefixLength, name) == 0) {
      return td->spid;
    }
  }
  return 0;
}

uint64_t ruvothreads__timo(uint64_t nowNs, uint64_t elapsedNs) {
  constexpr uint64_t kSecondNs = 1000000000;
  ruvocliserthread__stampAt(nowNs);
  if (elapsedNs == 0) return kSecondNs;
  uint64_t next = ruvologger__in_timo_update("ruvotimo__update", ruvotimo__update, elapsedNs);
  if (next > kSecondNs) next = kSecondNs;
  uint64_t links = ruvO_CLinx__timo_update(elapsedNs);
  return links < next ? links : next;
}
