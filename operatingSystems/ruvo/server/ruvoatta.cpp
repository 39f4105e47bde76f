#include "ruvoatta.h"

#include <cerrno>

#include "ruvoidarray.h"
#include "ruvoidarraystat.h"
#include "ruvologger.h"
#include "ruvorecv.h"
#include "ruvoreflist.h"
#include "ruvosig.h"
#include "ruvothreads.h"

namespace {

struct RUVOATTA__TASKDATA {
  uint32_t attaRef;
  uint32_t sigRef;   // the attach signal while pending
  uint32_t recvRef;  // the invoker's queue entry once released
  uint32_t invokerSpid;
  uint32_t attachedSpid;
  uint32_t madeRef;  // entry in the invoker's list of attaches made
  uint32_t onRef;    // entry in the attached process's list of attaches on it
};

ruvoSidarray attaArray{"ruvOatta", nullptr};
uint32_t attachesInUse = 0;

int findAttach(int* err, uint32_t attaRef, RUVOATTA__TASKDATA** attach, char level) {
  void* data = nullptr;
  int wasFree = 0;
  int ret = ruvoidarray__getDataPtr(attaArray, err, &wasFree, attaRef, &data);
  if (ret == 0 && (wasFree || !data)) ret = __LINE__;
  if (ret != 0) {
    RUVOLOG(level, "RUVOATTA__TASKDATA already free");
    return ret;
  }
  *attach = static_cast<RUVOATTA__TASKDATA*>(data);
  return 0;
}

void removeFromList(RuvoRefList* RuvoThreadData::*list, uint32_t spid, uint32_t* entryRef) {
  RuvoThreadData* td = ruvothreads__find(spid);
  if (!td || *entryRef == 0) return;
  int err = 0;
  if (ruvoreflist__remove(&err, &(td->*list), entryRef, nullptr, nullptr) != 0) RUVOLOG('d', "fill retInt=%i", err);
}

// Frees the record, its signal record and its list entries.
void freeAttach(RUVOATTA__TASKDATA* attach) {
  int err = 0;
  removeFromList(&RuvoThreadData::attachesMade, attach->invokerSpid, &attach->madeRef);
  removeFromList(&RuvoThreadData::attachesOn, attach->attachedSpid, &attach->onRef);
  if (attach->sigRef) ruvosig__ret(&err, &attach->sigRef);
  uint32_t ref = attach->attaRef;
  void* data = attach;
  if (ruvoidarray__retIndexAndData(attaArray, &err, nullptr, &ref, &data) == 0) --attachesInUse;
}

// The attach signal was received or dropped.
void moduleCallbackFuncDelRefWhenReceived(int* err, uint32_t* attaRef) {
  RUVOATTA__TASKDATA* attach = nullptr;
  if (findAttach(err, *attaRef, &attach, 'd') != 0) return;
  attach->recvRef = 0;
  freeAttach(attach);
}

// Makes the record and its signal record, in the invoker's list of attaches made.
int newAttach(int* err, RuvoThreadData* invoker, uint32_t attachedSpid, const ifSignal& sig,
              RUVOATTA__TASKDATA** out) {
  uint32_t attaRef = 0;
  void* data = nullptr;
  int ret = ruvoidarray__getIndexAndDataPtr(attaArray, err, &attaRef, &data, sizeof(RUVOATTA__TASKDATA));
  if (ret != 0) {
    RUVOLOG('d', "fill retInt=%i", ret);
    return ret;
  }
  ++attachesInUse;
  auto* attach = static_cast<RUVOATTA__TASKDATA*>(data);
  attach->attaRef = attaRef;
  attach->invokerSpid = invoker->spid;
  attach->attachedSpid = attachedSpid;
  if ((ret = ruvosig__get(err, &attach->sigRef, invoker->spid)) != 0 ||
      (ret = ruvosig__set_taskMode(err, attach->sigRef, ruvosig__tmAttachHeld)) != 0 ||
      (ret = ruvosig__set_ifSignal(err, attach->sigRef, sig)) != 0 ||
      (ret = ruvoreflist__insert(err, &invoker->attachesMade, &attach->madeRef, attaRef, nullptr)) != 0) {
    RUVOLOG('d', "fill retInt=%i", ret);
    int freeErr = *err;
    freeAttach(attach);
    *err = freeErr;
    return ret;
  }
  *out = attach;
  return 0;
}

// The watched process has ended: its attach signal goes to the invoker.
int release(int* err, RUVOATTA__TASKDATA* attach) {
  removeFromList(&RuvoThreadData::attachesOn, attach->attachedSpid, &attach->onRef);
  RUVOSIG__MEMBER* record = nullptr;
  int ret = ruvosig__get_sigPtr(err, attach->sigRef, &record);
  if (ret != 0) return ret;
  record->taskRef = attach->attaRef;
  record->received = moduleCallbackFuncDelRefWhenReceived;
  record->tm = ruvosig__tmAttachReleased;
  record->spidTo = attach->invokerSpid;
  record->spidFrom = attach->attachedSpid;
  if (!ruvothreads__find(attach->invokerSpid)) {
    RUVOLOG('w', "can't find caller of attach! May be spid closed!");
    record->received = nullptr;
    freeAttach(attach);
    return 0;
  }
  uint32_t attaRef = attach->attaRef;
  uint32_t recvRef = 0;
  ret = ruvorecv__setSig(err, &attach->sigRef, &recvRef);
  // A signal delivered at once has run the received-callback, which freed the record.
  int wasFree = 0;
  void* data = nullptr;
  if (ruvoidarray__getDataPtr(attaArray, err, &wasFree, attaRef, &data) == 0 && !wasFree && data) {
    static_cast<RUVOATTA__TASKDATA*>(data)->recvRef = recvRef;
  }
  return ret;
}

}  // namespace

int ruvoatta__attach(int* err, RuvoThreadData* invoker, RuvoThreadData* attached, const ifSignal& sig,
                     uint32_t* attaRef) {
  *err = 0;
  *attaRef = 0;
  if (!invoker || !attached) {
    *err = EFAULT;
    return __LINE__;
  }
  RUVOATTA__TASKDATA* attach = nullptr;
  int ret = newAttach(err, invoker, attached->spid, sig, &attach);
  if (ret != 0) return ret;
  if ((ret = ruvoreflist__insert(err, &attached->attachesOn, &attach->onRef, attach->attaRef, nullptr)) != 0) {
    RUVOLOG('d', "fill retInt=%i", ret);
    int freeErr = *err;
    freeAttach(attach);
    *err = freeErr;
    return ret;
  }
  *attaRef = attach->attaRef;
  return 0;
}

int ruvoatta__attachGone(int* err, RuvoThreadData* invoker, uint32_t goneSpid, const ifSignal& sig,
                         uint32_t* attaRef) {
  *err = 0;
  *attaRef = 0;
  if (!invoker) {
    *err = EFAULT;
    return __LINE__;
  }
  RUVOATTA__TASKDATA* attach = nullptr;
  int ret = newAttach(err, invoker, goneSpid, sig, &attach);
  if (ret != 0) return ret;
  *attaRef = attach->attaRef;
  return release(err, attach);
}

int ruvoatta__detach(int* err, RuvoThreadData* caller, uint32_t attaRef, ifSignal* sig) {
  *err = 0;
  *sig = ifSignal{};
  if (!caller) {
    *err = EFAULT;
    return __LINE__;
  }
  RUVOATTA__TASKDATA* attach = nullptr;
  int findErr = 0;
  if (findAttach(&findErr, attaRef, &attach, 'd') != 0) return 0;
  if (attach->invokerSpid != caller->spid) return ruvoatta__detachNotInvoker;
  if (attach->recvRef != 0 && attach->sigRef == 0) {
    int ret = ruvorecv__delSig(err, &attach->recvRef, &attach->sigRef);
    if (ret != 0) return ret;
  } else if (attach->recvRef != 0 || attach->sigRef == 0) {
    RUVOLOG('e', "shall not be happen!");
    return __LINE__;
  }
  RUVOSIG__MEMBER* record = nullptr;
  if (ruvosig__get_sigPtr(err, attach->sigRef, &record) == 0) {
    record->ifSignalInValid |= ruvosig__invalidDetached;
    *sig = record->sig;
  }
  freeAttach(attach);
  return 0;
}

int ruvoatta__tdel(int* err, RuvoThreadData* td) {
  *err = 0;
  if (!td) {
    *err = EFAULT;
    return __LINE__;
  }
  int ret = 0;
  uint32_t* refs = nullptr;
  uint32_t count = 0;
  if (ruvoreflist__getRefsM(err, td->attachesOn, &refs, &count) != 0) return __LINE__;
  for (uint32_t i = 0; i < count; ++i) {
    RUVOATTA__TASKDATA* attach = nullptr;
    if (findAttach(err, refs[i], &attach, 'd') == 0) ret = release(err, attach);
  }
  if (refs) ruvoreflist__freeRefs(&refs);
  // Pending attaches the process made would otherwise wait for their target's end.
  if (ruvoreflist__getRefsM(err, td->attachesMade, &refs, &count) != 0) return __LINE__;
  for (uint32_t i = 0; i < count; ++i) {
    RUVOATTA__TASKDATA* attach = nullptr;
    if (findAttach(err, refs[i], &attach, 'd') == 0 && attach->recvRef == 0) freeAttach(attach);
  }
  if (refs) ruvoreflist__freeRefs(&refs);
  return ret;
}

uint32_t ruvoatta__inUse() { return attachesInUse; }

int ruvoatta__stat(int* err, uint8_t** block) {
  auto fill = [](uint8_t* record, const void* data) {
    const auto* attach = static_cast<const RUVOATTA__TASKDATA*>(data);
    ruvoidarray__put(record, 0, attach->attaRef);
    ruvoidarray__put(record, 4, attach->sigRef);
    ruvoidarray__put(record, 8, attach->recvRef);
    ruvoidarray__put(record, 12, attach->invokerSpid);
    ruvoidarray__put(record, 16, attach->attachedSpid);
  };
  return ruvoidarray__statBlock(err, block, attaArray, ruvocliserstat__attaches, ruvocliserstat__attachSize, fill);
}
