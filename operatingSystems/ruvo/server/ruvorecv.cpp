#include "ruvorecv.h"

#include <cerrno>
#include <cstring>

#include "ruvoProtocol.h"
#include "ruvocliserprint.h"
#include "ruvoidarray.h"
#include "ruvoidarraystat.h"
#include "ruvologger.h"
#include "ruvomemory.h"
#include "ruvosig.h"
#include "ruvothreads.h"
#include "ruvothreadsanswer.h"
#include "ruvotimo.h"

struct RUVORECV__ {
  RUVORECV__* next;
  RUVORECV__* prev;
  RuvoRecvData* rd;  // the queue the entry is on
  uint32_t recvRef;
  uint32_t sigRef;
};

namespace {

ruvoSidarray recvArray{"ruvOrecv", nullptr};

// The descriptor of the receive time limit's own signal.
constexpr uint32_t kLimitSigFlags = 2;

RuvoRecvData* recvDataOf(RuvoThreadData* td) { return td ? td->perThreadRecvDataPtr : nullptr; }

void unlinkEntry(RuvoRecvData* rd, RUVORECV__* entry) {
  if (entry->prev) {
    entry->prev->next = entry->next;
  } else {
    rd->first = entry->next;
  }
  if (entry->next) {
    entry->next->prev = entry->prev;
  } else {
    rd->last = entry->prev;
  }
  entry->next = entry->prev = nullptr;
}

void freeEntry(RUVORECV__* entry) {
  int err = 0;
  uint32_t ref = entry->recvRef;
  void* data = entry;
  int ret = ruvoidarray__retIndexAndData(recvArray, &err, nullptr, &ref, &data);
  if (ret != 0) RUVOLOG('d', "fill retInt=%i", ret);
}

int findEntry(int* err, uint32_t recvRef, RUVORECV__** entry) {
  void* data = nullptr;
  int wasFree = 0;
  int ret = ruvoidarray__getDataPtr(recvArray, err, &wasFree, recvRef, &data);
  if (ret != 0) return ret;
  if (wasFree || !data) {
    RUVOLOG('d', "RUVORECV__ already free");
    *err = EFAULT;
    return __LINE__;
  }
  *entry = static_cast<RUVORECV__*>(data);
  return 0;
}

bool filterAccepts(const RuvoRecvData* rd, const RUVOSIG__MEMBER* record) {
  if (rd->mode == ruvoProtocol__recvLimitSender && record->spidFrom != rd->fromSpid) return false;
  if (rd->filterCount == 0) return true;
  for (uint32_t i = 0; i < rd->filterCount; ++i) {
    if (rd->arraySelectSignalsPtr[i] == record->sig.sigNo) return true;
  }
  return false;
}

void traceDelivery(const RuvoThreadData* td, const RUVOSIG__MEMBER* record) {
  if (td->traceFmgrInotify) {
    RUVOCLISERPRINT('r', "###################1# sendRecvResponse signal 0x%08X from 0x%08X to fmgrInotifyEventHandler",
                    record->sig.sigNo, record->spidFrom);
  }
  if (td->traceFsEfsFileMgr) {
    RUVOCLISERPRINT('r', "###################2# sendRecvResponse signal 0x%08X from 0x%08X to fsEfsFileMgrProc",
                    record->sig.sigNo, record->spidFrom);
  }
}

// Ends the outstanding receive with an answer; record null: SC_RECEIVE_TMO
// with the given flags.
void sendRecvResponse(RuvoRecvData* rd, RUVOSIG__MEMBER* record, uint32_t tmoFlags) {
  RuvoThreadData* td = rd->td;
  auto answer = ruvoProtocol__serverMsg<ruvoScSigAnswerRec>(record ? SC_RECEIVE : SC_RECEIVE_TMO);
  answer.spid = td->spid;
  uint8_t* bytes = nullptr;
  uint32_t bytesLength = 0;
  if (record) {
    traceDelivery(td, record);
    answer.spidFrom = record->spidFrom;
    answer.sig = record->sig;
    answer.sig.flags |= ruvoProtocol__flagDelivered;
    if (record->bytes) {
      bytes = record->bytes;
      bytesLength = record->sig.sigSize;
      record->bytes = nullptr;
    }
  } else {
    answer.sig.flags = tmoFlags;
  }
  answer.sig.answerNo = rd->answerCounter;
  if (++rd->answerCounter == 0) rd->answerCounter = 1;
  td->state = ruvothreads__stateRunning;
  rd->state = ruvorecv__stateIdle;
  ruvothreads__sendTo(td->moduleRef, &answer, sizeof answer, bytes ? &bytes : nullptr, bytesLength);
}

// Delivers the oldest queued signal that the outstanding receive accepts.
// Gives the queue reference delivered (0 when none); with answerIfNone, an
// empty selection is answered SC_RECEIVE_TMO at once.
uint32_t checkIfaSignalHits(RuvoRecvData* rd, bool answerIfNone) {
  if (rd->state == ruvorecv__stateIdle) return 0;
  RUVOSIG__MEMBER* record = nullptr;
  RUVORECV__* entry = rd->first;
  for (; entry; entry = entry->next) {
    if (entry->sigRef == 0) continue;
    int err = 0;
    if (ruvosig__get_sigPtr(&err, entry->sigRef, &record) != 0) continue;
    if (filterAccepts(rd, record)) break;
  }
  if (!entry) {
    if (answerIfNone) sendRecvResponse(rd, nullptr, ruvoProtocol__flagPollEmpty);
    return 0;
  }
  int err = 0;
  if (rd->tmoRef != 0) {
    uint32_t tmoRef = rd->tmoRef;
    rd->tmoRef = 0;
    ruvotimo__canc(&err, rd->td, tmoRef, nullptr);
  }
  unlinkEntry(rd, entry);
  uint32_t recvRef = entry->recvRef;
  uint32_t sigRef = entry->sigRef;
  freeEntry(entry);
  if (record->spidFrom == 0) RUVOLOG('w', "(mPtr->from == RUVO__SPID_ILLEGAL)");
  record->ifSignalInValid |= ruvosig__invalidDelivered;
  ruvosig__runReceived(record);
  sendRecvResponse(rd, record, 0);
  ruvosig__ret(&err, &sigRef);
  return recvRef;
}

// The filter is kept whole, however many numbers it has.
void storeFilter(RuvoRecvData* rd, uint32_t count, const uint32_t* numbers) {
  if (count > rd->filterCapacity) {
    void* old = rd->arraySelectSignalsPtr;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &old);
    rd->arraySelectSignalsPtr = static_cast<uint32_t*>(
        ruvoclisermemory__malloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, count * sizeof(uint32_t)));
    rd->filterCapacity = count;
  }
  if (count) std::memcpy(rd->arraySelectSignalsPtr, numbers, count * sizeof(uint32_t));
  rd->filterCount = count;
}

// The receive time limit's own signal: a timeout signal of the receive timer.
bool isReceiveLimit(const RuvoRecvData* rd, const RUVOSIG__MEMBER* record) {
  return rd->tmoRef != 0 && record->tm == ruvosig__tmTimeoutExpired && record->taskRef == rd->tmoRef;
}

}  // namespace

int ruvorecv__task(int* err, RuvoThreadData* td, uint32_t mode, RuvoThreadData* from, uint32_t timeLimitMs,
                   uint32_t count, const uint32_t* numbers) {
  *err = 0;
  RuvoRecvData* rd = recvDataOf(td);
  if (!rd || (count && !numbers)) {
    *err = EFAULT;
    return __LINE__;
  }
  if (mode < ruvoProtocol__recvNoLimit || mode > ruvoProtocol__recvLimitSender ||
      (mode == ruvoProtocol__recvLimitSender && !from)) {
    *err = EINVAL;
    return __LINE__;
  }
  if (rd->state != ruvorecv__stateIdle) {
    // One receive at a time per process.
    *err = EINVAL;
    return __LINE__;
  }
  rd->mode = mode;
  rd->fromSpid = from ? from->spid : 0;
  rd->timeLimitMs = timeLimitMs;
  storeFilter(rd, count, numbers);
  rd->tmoRef = 0;
  rd->state = ruvorecv__stateSetup;
  if (td->type == ruvothreads__typeLocal && std::strcmp(td->name, "smSysProc") == 0 && count == 2 &&
      numbers[0] == 0x473A) {
    RUVOCLISERPRINT('r', "checkIfaSignalHits() tdPtr->spid=0x%08X, sig[1]=0x%08X sig[2]=0x%08X", td->spid,
                    numbers[0], numbers[1]);
  }
  bool limited = mode != ruvoProtocol__recvNoLimit;
  if (limited && timeLimitMs == 0) {
    checkIfaSignalHits(rd, true);
    return 0;
  }
  if (checkIfaSignalHits(rd, false) != 0) return 0;
  if (!limited) {
    rd->state = ruvorecv__stateWaiting;
    return 0;
  }
  ifSignal limit{};
  limit.sigNo = ruvoProtocol__sigReceiveLimit;
  limit.sigSize = 4;
  limit.flags = kLimitSigFlags;
  uint32_t tmoRef = 0;
  int ret = ruvotimo__requ(err, td, limit, timeLimitMs, &tmoRef);
  if (ret != 0) {
    rd->state = ruvorecv__stateIdle;
    RUVOLOG('d', "fill retInt=%i", ret);
    return ret;
  }
  rd->tmoRef = tmoRef;
  rd->state = ruvorecv__stateWaitingTimer;
  return 0;
}

int ruvorecv__ends(int* err, RuvoThreadData* td) {
  *err = 0;
  if (!recvDataOf(td)) {
    *err = EFAULT;
    return __LINE__;
  }
  return 0;
}

bool ruvorecv__waiting(const RuvoThreadData* td) {
  return td && td->perThreadRecvDataPtr && td->perThreadRecvDataPtr->state != ruvorecv__stateIdle;
}

int ruvorecv__setSig(int* err, uint32_t* sigRef, uint32_t* recvRef) {
  *err = 0;
  if (!sigRef || !recvRef) {
    *err = EFAULT;
    return __LINE__;
  }
  *recvRef = 0;
  uint32_t ref = *sigRef;
  *sigRef = 0;
  RUVOSIG__MEMBER* record = nullptr;
  int ret = ruvosig__get_sigPtr(err, ref, &record);
  if (ret != 0) return ret;
  record->lastFile = __FILE_NAME__;
  record->lastLine = __LINE__;
  RuvoThreadData* to = ruvothreads__find(record->spidTo);
  if (record->tm == ruvosig__tmAttachReleased && !to) {
    *err = EFAULT;
    return __LINE__;
  }
  RuvoRecvData* rd = recvDataOf(to);
  if (!rd) {
    ruvosig__runReceived(record);
    if (to) {
      RUVOLOG('w', "spid=0x%08X - to_TdaPtr->perThreadRecvDataPtr == NULL !", record->spidTo);
    } else {
      RUVOLOG('w', "can't find spid=0x%08X - may be closed before!", record->spidTo);
    }
    return ruvosig__ret(err, &ref);
  }
  if (isReceiveLimit(rd, record)) {
    rd->tmoRef = 0;
    ruvosig__runReceived(record);
    ret = ruvosig__ret(err, &ref);
    sendRecvResponse(rd, nullptr, ruvoProtocol__flagTimeLimit);
    return ret;
  }
  uint32_t entryRef = 0;
  void* data = nullptr;
  ret = ruvoidarray__getIndexAndDataPtr(recvArray, err, &entryRef, &data, sizeof(RUVORECV__));
  if (ret != 0) {
    RUVOLOG('d', "fill retInt=%i", ret);
    ruvosig__runReceived(record);
    int retErr = 0;
    ruvosig__ret(&retErr, &ref);
    return ret;
  }
  auto* entry = static_cast<RUVORECV__*>(data);
  entry->rd = rd;
  entry->recvRef = entryRef;
  entry->sigRef = ref;
  entry->prev = rd->last;
  if (rd->last) {
    rd->last->next = entry;
  } else {
    rd->first = entry;
  }
  rd->last = entry;
  *recvRef = entryRef;
  if (checkIfaSignalHits(rd, false) == entryRef) *recvRef = 0;
  return 0;
}

int ruvorecv__delSig(int* err, uint32_t* recvRef, uint32_t* sigRefOut) {
  *err = 0;
  if (!recvRef || !sigRefOut) {
    *err = EFAULT;
    return __LINE__;
  }
  *sigRefOut = 0;
  RUVORECV__* entry = nullptr;
  int ret = findEntry(err, *recvRef, &entry);
  if (ret != 0) return ret;
  unlinkEntry(entry->rd, entry);
  *sigRefOut = entry->sigRef;
  freeEntry(entry);
  *recvRef = 0;
  return 0;
}

int ruvorecv__tnew(int* err, RuvoThreadData* td) {
  *err = 0;
  if (!td) {
    *err = EFAULT;
    return __LINE__;
  }
  auto* rd = static_cast<RuvoRecvData*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(RuvoRecvData)));
  rd->td = td;
  rd->answerCounter = 1;
  td->perThreadRecvDataPtr = rd;
  return 0;
}

int ruvorecv__tdel(int* err, RuvoThreadData* td) {
  *err = 0;
  RuvoRecvData* rd = recvDataOf(td);
  if (!rd) {
    *err = EFAULT;
    return __LINE__;
  }
  while (RUVORECV__* entry = rd->first) {
    unlinkEntry(rd, entry);
    uint32_t sigRef = entry->sigRef;
    freeEntry(entry);
    RUVOSIG__MEMBER* record = nullptr;
    int sigErr = 0;
    if (sigRef && ruvosig__get_sigPtr(&sigErr, sigRef, &record) == 0) {
      ruvosig__runReceived(record);
      ruvosig__ret(&sigErr, &sigRef);
    }
  }
  void* filter = rd->arraySelectSignalsPtr;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &filter);
  void* data = rd;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &data);
  td->perThreadRecvDataPtr = nullptr;
  return 0;
}

uint32_t ruvorecv__queued(const RuvoThreadData* td) {
  uint32_t count = 0;
  if (td && td->perThreadRecvDataPtr) {
    for (RUVORECV__* entry = td->perThreadRecvDataPtr->first; entry; entry = entry->next) ++count;
  }
  return count;
}

int ruvorecv__stat(int* err, uint8_t** block) {
  auto fill = [](uint8_t* record, const void* data) {
    const auto* entry = static_cast<const RUVORECV__*>(data);
    ruvoidarray__put(record, 0, entry->recvRef);
    ruvoidarray__put(record, 4, entry->sigRef);
  };
  return ruvoidarray__statBlock(err, block, recvArray, ruvocliserstat__receivers, ruvocliserstat__receiverSize, fill);
}

int ruvorecv__queueStat(int* err, const RuvoThreadData* td, uint8_t** block) {
  *err = 0;
  if (!block || !td) {
    *err = EINVAL;
    return __LINE__;
  }
  *block = ruvostat__newBlock(ruvocliserstat__recvList, ruvocliserstat__queuedSize, ruvorecv__queued(td));
  if (!*block) {
    *err = ENOMEM;
    return __LINE__;
  }
  uint8_t* record = *block + ruvocliserstat__headSize;
  const RuvoRecvData* rd = td->perThreadRecvDataPtr;
  for (const RUVORECV__* entry = rd ? rd->first : nullptr; entry; entry = entry->next) {
    ruvoidarray__put(record, 0, entry->recvRef);
    ruvoidarray__put(record, 4, entry->sigRef);
    RUVOSIG__MEMBER* member = nullptr;
    int sigErr = 0;
    if (ruvosig__get_sigPtr(&sigErr, entry->sigRef, &member) == 0) ruvoidarray__put(record, 16, member->sig);
    record += ruvocliserstat__queuedSize;
  }
  return 0;
}
