#include "ruvosig.h"

#include <cerrno>

#include "ruvocliserprint.h"
#include "ruvocliserthread.h"
#include "ruvoidarray.h"
#include "ruvoidarraystat.h"
#include "ruvologger.h"
#include "ruvomemory.h"

namespace {

ruvoSidarray sigArray{"ruvOsig", nullptr};
uint32_t recordsInUse = 0;

}  // namespace

void ruvosig__freeBytes(uint8_t** bytes) {
  void* p = *bytes;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
  *bytes = nullptr;
}

int ruvosig__get(int* err, uint32_t* sigRef, uint32_t ownerSpid) {
  *err = 0;
  if (!sigRef) {
    *err = EFAULT;
    return __LINE__;
  }
  void* data = nullptr;
  int ret = ruvoidarray__getIndexAndDataPtr(sigArray, err, sigRef, &data, sizeof(RUVOSIG__MEMBER));
  if (ret != 0) {
    RUVOLOG('d', "fill retInt=%i", ret);
    return ret;
  }
  auto* record = static_cast<RUVOSIG__MEMBER*>(data);
  record->sigSerId = *sigRef;
  record->spidOwner = ownerSpid;
  record->nSnow = ruvocliserthread__monotonicNs();
  record->lastFile = "get";
  ++recordsInUse;
  return 0;
}

int ruvosig__get_sigPtr(int* err, uint32_t sigRef, RUVOSIG__MEMBER** record) {
  *err = 0;
  void* data = nullptr;
  int wasFree = 0;
  int ret = ruvoidarray__getDataPtr(sigArray, err, &wasFree, sigRef, &data);
  if (ret != 0) return ret;
  if (wasFree || !data) {
    RUVOLOG('d', "RUVOSIG__MEMBER already free");
    *err = EFAULT;
    return __LINE__;
  }
  *record = static_cast<RUVOSIG__MEMBER*>(data);
  return 0;
}

int ruvosig__ret(int* err, uint32_t* sigRef) {
  RUVOSIG__MEMBER* record = nullptr;
  int ret = ruvosig__get_sigPtr(err, *sigRef, &record);
  if (ret != 0) return ret;
  if (record->bytes) ruvosig__freeBytes(&record->bytes);
  void* data = record;
  ret = ruvoidarray__retIndexAndData(sigArray, err, nullptr, sigRef, &data);
  if (ret != 0) {
    RUVOLOG('d', "fill retInt=%i", ret);
    return ret;
  }
  --recordsInUse;
  return 0;
}

int ruvosig__set_ifSignal(int* err, uint32_t sigRef, const ifSignal& sig) {
  RUVOSIG__MEMBER* record = nullptr;
  int ret = ruvosig__get_sigPtr(err, sigRef, &record);
  if (ret != 0) return ret;
  record->sig = sig;
  record->ifSignalInValid = 0;
  return 0;
}

int ruvosig__set_taskMode(int* err, uint32_t sigRef, uint32_t taskMode) {
  RUVOSIG__MEMBER* record = nullptr;
  int ret = ruvosig__get_sigPtr(err, sigRef, &record);
  if (ret != 0) return ret;
  record->tm = taskMode;
  return 0;
}

void ruvosig__runReceived(RUVOSIG__MEMBER* record) {
  ruvosig__ReceivedFunc received = record->received;
  uint32_t taskRef = record->taskRef;
  record->received = nullptr;
  if (!received) return;
  int err = 0;
  received(&err, &taskRef);
}

uint32_t ruvosig__inUse() { return recordsInUse; }

int ruvosig__stat(int* err, uint8_t** block) {
  int number = 0;
  auto fill = [&](uint8_t* record, const void* data) {
    const auto* member = static_cast<const RUVOSIG__MEMBER*>(data);
    RUVOCLISERPRINT('s', "xxxxxxxxx %3i= %5u %s", ++number, unsigned(member->lastLine), member->lastFile);
    ruvoidarray__put(record, 0, member->sigSerId);
    ruvoidarray__put(record, 4, member->tm);
    ruvoidarray__put(record, 8, member->taskRef);
    ruvoidarray__put(record, 12, member->spidOwner);
    ruvoidarray__put(record, 16, member->spidFrom);
    ruvoidarray__put(record, 20, member->spidTo);
    ruvoidarray__put(record, 24, member->sig);
    ruvoidarray__put(record, 56, member->nSnow);
  };
  return ruvoidarray__statBlock(err, block, sigArray, ruvocliserstat__signals, ruvocliserstat__signalSize, fill);
}
