#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ruvOCsdBase.h"
#include "ruvOCsd_internal.h"
#include "ruvocliserbase.h"
#include "ruvomemory.h"

namespace {

constexpr uint32_t kReleaseSeconds = 120;

struct DescriptorSet {
  int highest;
  fd_set master;
};

RuvOCsdRecord* table[RUVOCSD__MAX_SD + 1];
// The scans of every pass stop here instead of at the end of the table.
int highestRecord = -1;
DescriptorSet readSet;
DescriptorSet writeSet;
uint32_t referenceCounter;
RuvOCsdRecord* releaseHead;
RuvOCsdRecord* releaseTail;

DescriptorSet& setOf(bool write) { return write ? writeSet : readSet; }
int& memberOf(RuvOCsdRecord* record, bool write) { return write ? record->writeMember : record->readMember; }

const char* word(uint32_t bits, uint32_t bit, const char* yes, const char* missing) {
  return (bits & bit) ? yes : missing;
}

void makeLabel(RuvOCsdRecord* record) {
  uint32_t bits = record->ctrlBits;
  const char* role = (bits & RUVOCSD__LISTENER) ? "listener" : (bits & RUVOCSD__CONNECTION) ? "connect " : "********";
  const char* user = (bits & RUVOCSD__USER_MODULE) ? "module"
                     : (bits & RUVOCSD__USER_LINX) ? "linx.."
                     : (bits & RUVOCSD__USER_CON)  ? "con..."
                                                   : "******";
  const char* side = (bits & RUVOCSD__SERVER_SIDE) ? "s" : word(bits, RUVOCSD__CLIENT_SIDE, "c", "*");
  const char* transport = (bits & RUVOCSD__TCP) ? "TCP" : word(bits, RUVOCSD__UDS, "UDS", "***");
  snprintf(record->label, sizeof record->label, "%s %s %s %s", role, user, side, transport);
}

}  // namespace

bool ruvOCsd__fitsSelectSets(int sd) { return sd > 0 && sd < FD_SETSIZE; }

RuvOCsdRecord* ruvOCsd__record(int sd) {
  if (sd < 0 || sd > RUVOCSD__MAX_SD) return nullptr;
  return table[sd];
}

RuvOCsdRecord* ruvOCsd__makeRecord(int sd, uint32_t ctrlBits) {
  if (sd < 0 || sd > RUVOCSD__MAX_SD) ruvocliserbase__abort1WhileParaInvalid(__FILE__, __LINE__);
  auto* record = static_cast<RuvOCsdRecord*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, sizeof(RuvOCsdRecord)));
  record->ctrlBits = ctrlBits;
  record->sd = sd;
  referenceCounter += 4096;
  if (referenceCounter == 0) referenceCounter = 4096;
  record->sdRef = referenceCounter | uint32_t(sd & 0xFFF);
  record->readMember = -1;
  record->writeMember = -1;
  makeLabel(record);
  return record;
}

void ruvOCsd__enter(RuvOCsdRecord* record) {
  table[record->sd] = record;
  if (record->sd > highestRecord) highestRecord = record->sd;
}

int ruvOCsd__highestRecord() { return highestRecord; }

void ruvOCsd__addToSet(RuvOCsdRecord* record, bool write) {
  if (!ruvOCsd__fitsSelectSets(record->sd)) return;
  DescriptorSet& set = setOf(write);
  memberOf(record, write) = record->sd;
  FD_SET(record->sd, &set.master);
  if (record->sd > set.highest) set.highest = record->sd;
}

void ruvOCsd__removeFromSet(RuvOCsdRecord* record, bool write) {
  memberOf(record, write) = -1;
  DescriptorSet& set = setOf(write);
  FD_ZERO(&set.master);
  set.highest = 0;
  ruvOCsd__forEach([&](RuvOCsdRecord* r) {
    int member = memberOf(r, write);
    if (member > 0) {
      FD_SET(member, &set.master);
      if (member > set.highest) set.highest = member;
    }
  });
}

int ruvOCsd__highest(bool write) { return setOf(write).highest; }
fd_set* ruvOCsd__masterSet(bool write) { return &setOf(write).master; }

void ruvOCsd__setError(RuvOCsdRecord* record, int result, int line) {
  record->lastError.result = result;
  record->lastError.errNo = errno;
  record->lastError.line = line;
  record->lastError.mark = 'E';
}

void ruvOCsd__retire(RuvOCsdRecord* record) {
  if (record->readMember >= 0) ruvOCsd__removeFromSet(record, false);
  if (record->writeMember >= 0) ruvOCsd__removeFromSet(record, true);
  if (table[record->sd] == record) table[record->sd] = nullptr;
  while (highestRecord >= 0 && !table[highestRecord]) --highestRecord;
  ruvOCsd__discardQueue(record);
  int sd = record->sd;
  ruvOCsd_Base__free(__FILE__, __LINE__, &sd);
  record->secondsLeft = kReleaseSeconds;
  record->nextReleased = nullptr;
  if (releaseTail) {
    releaseTail->nextReleased = record;
  } else {
    releaseHead = record;
  }
  releaseTail = record;
}

void ruvOCsd__closeRecord(RuvOCsdRecord* record) {
  if (record->closed) return;
  record->closed = 1;
  if (record->isListener) {
    RuvOCsdClosed closed = record->listener.closed;
    record->listener.closed = nullptr;
    if (closed) closed(record->sd, record->user);
  } else {
    RUVOCSD_TRACE("%s %-24s func_closed  ------ line=%i", ruvOCsd_Base__sdText(record->sd), record->label,
                  __LINE__);
    RuvOCsdClosed closed = record->connection.closed;
    record->connection.closed = nullptr;
    if (closed) {
      RUVOCSD_TRACE("%s %-24s func__connectClosed CLOSED", ruvOCsd_Base__sdText(record->sd), record->label);
      closed(record->sd, record->user);
    }
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &record->user);
  }
  ruvOCsd__retire(record);
}

void ruvOCsd__releaseTick(uint32_t seconds) {
  for (RuvOCsdRecord* r = releaseHead; r; r = r->nextReleased) {
    r->secondsLeft = r->secondsLeft > seconds ? r->secondsLeft - seconds : 0;
  }
  while (releaseHead && releaseHead->secondsLeft == 0) {
    RuvOCsdRecord* record = releaseHead;
    releaseHead = record->nextReleased;
    if (!releaseHead) releaseTail = nullptr;
    void* p = record;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
  }
}

void ruvOCsd__close(int sd) {
  if (sd == 0 || sd == -1) return;
  if (RuvOCsdRecord* record = ruvOCsd__record(sd)) ++record->closeRequests;
}

uint32_t ruvOCsd__getSdRef(int sd) {
  RuvOCsdRecord* record = ruvOCsd__record(sd);
  return record && record->sd == sd ? record->sdRef : 0;
}

int ruvOCsd__getSd(uint32_t sdRef) {
  int sd = int(sdRef & 0xFFF);
  RuvOCsdRecord* record = ruvOCsd__record(sd);
  return record && record->sd <= RUVOCSD__MAX_SD ? record->sd : -1;
}

uint32_t ruvOCsd__getCtrlBitsWithSd(int sd) {
  RuvOCsdRecord* record = ruvOCsd__record(sd);
  return record ? record->ctrlBits : RUVOCSD__NO_RECORD;
}

uint32_t ruvOCsd__getCtrlBitsWithSdRef(uint32_t sdRef) {
  int sd = ruvOCsd__getSd(sdRef);
  return sd < 0 ? RUVOCSD__NO_RECORD : ruvOCsd__getCtrlBitsWithSd(sd);
}
