#include "ruvohunt.h"

#include <cerrno>
#include <cstring>

#include "ruvocliserprint.h"
#include "ruvoclisercbit.h"
#include "ruvoidarray.h"
#include "ruvoidarraystat.h"
#include "ruvolhd.h"
#include "ruvologger.h"
#include "ruvomemory.h"
#include "ruvorecv.h"
#include "ruvoreflist.h"
#include "ruvosig.h"
#include "ruvothreads.h"

namespace {

struct RUVOHUNT__TASKDATA {
  uint32_t reference;
  uint32_t sigRef;   // the hunt signal until it is handed over
  uint32_t recvRef;  // the requester's queue entry once handed over
  uint32_t requester;
  uint32_t hunter;  // 0: none
  uint32_t requesterLink;
  uint32_t hunterLink;
  uint16_t lastSlash;
  uint16_t nameLength;
  char* name;
};

ruvoclisercbit__Tree* bitNameToThreadId = nullptr;
ruvoclisercbit__Tree* bitNameToSearchThreadId = nullptr;
ruvoSidarray huntArray{"ruvOhunt", nullptr};
uint32_t huntsInUse = 0;

void huntMayNotHappen() { RUVOCLISERPRINT('f', "may not happen in file %s", __FILE_NAME__); }

int huntFail(int ret) {
  RUVOLOG('d', "fill retInt=%i", ret);
  return ret;
}

// The identifiers recorded under a name; null when the name is absent.
ruvoclisercbit__IdList* idsOf(ruvoclisercbit__Tree* tree, uint16_t length, const char* name) {
  ruvoclisercbit__KeyRecord key{length, reinterpret_cast<uintptr_t>(name), 0};
  ruvoclisercbit__KeyRecord* keyPtr = &key;
  if (ruvoclisercbit__search(tree, &keyPtr) != 0) return nullptr;
  return reinterpret_cast<ruvoclisercbit__IdList*>(key.data);
}

int findHunt(uint32_t reference, RUVOHUNT__TASKDATA** hunt, char level) {
  int err = 0;
  void* data = nullptr;
  int wasFree = 0;
  int ret = ruvoidarray__getDataPtr(huntArray, &err, &wasFree, reference, &data);
  if (ret == 0 && (wasFree || !data)) ret = __LINE__;
  if (ret != 0) {
    RUVOLOG(level, "RUVOHUNT__TASKDATA already free");
    return ret;
  }
  *hunt = static_cast<RUVOHUNT__TASKDATA*>(data);
  return 0;
}

uint16_t lastSlashOf(uint16_t length, const char* name) {
  for (uint16_t i = length; i-- > 1;) {
    if (name[i] == '/') return i;
  }
  return 0;
}

int ruvohunt_deleteHuntTask(int* err, RUVOHUNT__TASKDATA** huntPtr) {
  if (!huntPtr || !*huntPtr) {
    *err = EFAULT;
    return __LINE__;
  }
  RUVOHUNT__TASKDATA* hunt = *huntPtr;
  *huntPtr = nullptr;
  RuvoThreadData* requester = ruvothreads__find(hunt->requester);
  RuvoThreadData* hunter = hunt->hunter ? ruvothreads__find(hunt->hunter) : nullptr;
  if (!requester) return 307;
  if (hunt->hunter && !hunter) return 311;
  // A record whose making failed half-way is not in every list yet.
  if (hunt->requesterLink &&
      ruvoreflist__remove(err, &requester->huntsRequested, &hunt->requesterLink, nullptr, nullptr) != 0) {
    return 315;
  }
  if (hunter && hunt->hunterLink &&
      ruvoreflist__remove(err, &hunter->huntsOnBehalf, &hunt->hunterLink, nullptr, nullptr) != 0) {
    return 325;
  }
  ruvoclisercbit__removeType2(bitNameToSearchThreadId, hunt->reference, hunt->nameLength, hunt->name);
  if (hunt->sigRef != 0 && hunt->recvRef != 0) {
    RUVOLOG('e', "shall not be happen!");
    return __LINE__;
  }
  if (hunt->sigRef != 0 && ruvosig__ret(err, &hunt->sigRef) != 0) return 347;
  void* name = hunt->name;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &name);
  uint32_t reference = hunt->reference;
  void* data = hunt;
  if (ruvoidarray__retIndexAndData(huntArray, err, nullptr, &reference, &data) != 0) return 356;
  --huntsInUse;
  return 0;
}

// Hands the hunt signal to the requester, sent by the found process.
int ruvohunt__to2recv(int* err, RuvoThreadData* resolver, uint32_t found, RuvoThreadData* requester,
                      const ifSignal& sig) {
  if (resolver->type == ruvothreads__typeRemote) {
    // A hunt made for a peer's process: the found process is published to that peer.
    const RuvoThreadData* foundTd = ruvothreads__find(found);
    return ruvolhd__recvQueryNameReady(err, resolver->lhdConnRef, resolver->spid, found, foundTd->nameLength,
                                       foundTd->name);
  }
  uint32_t sigRef = 0;
  RUVOSIG__MEMBER* record = nullptr;
  if (ruvosig__get(err, &sigRef, resolver->spid) != 0 || ruvosig__get_sigPtr(err, sigRef, &record) != 0) {
    return huntFail(103);
  }
  record->tm = ruvosig__tmHuntReleased;
  record->sig = sig;
  record->spidTo = requester->spid;
  record->spidFrom = found;
  if (std::strcmp(requester->name, "smSysProc") == 0) {
    RUVOCLISERPRINT('h', "hunt to caller=0x%08X erg=0x%08X", requester->spid, found);
  }
  uint32_t recvRef = 0;
  int ret = ruvorecv__setSig(err, &sigRef, &recvRef);
  return ret ? huntFail(ret) : 0;
}

int ruvohunt_checkIfWaitingHunts(int* err, RuvoThreadData* td) {
  ruvoclisercbit__IdList* ids = idsOf(bitNameToSearchThreadId, td->nameLength, td->name);
  if (!ids) return 0;
  if (ids->count == 0) return 155;
  std::vector<uint32_t> refs;
  for (uint32_t i = 0; i < ids->count; ++i) refs.push_back(uint32_t(ruvoclisercbit__ids(ids)[i]));
  for (uint32_t reference : refs) {
    RUVOHUNT__TASKDATA* hunt = nullptr;
    if (findHunt(reference, &hunt, 'd') != 0) continue;
    RuvoThreadData* resolver = ruvothreads__find(hunt->hunter ? hunt->hunter : hunt->requester);
    if (!resolver) continue;
    if (resolver->type == ruvothreads__typeRemote) {
      // The record keeps waiting: every later process of the name is published to that peer too.
      ruvolhd__recvQueryNameReady(err, resolver->lhdConnRef, resolver->spid, td->spid, td->nameLength, td->name);
      continue;
    }
    RUVOSIG__MEMBER* record = nullptr;
    if (ruvosig__get_sigPtr(err, hunt->sigRef, &record) != 0) continue;
    record->spidOwner = resolver->spid;
    record->spidFrom = td->spid;
    record->spidTo = hunt->requester;
    record->tm = ruvosig__tmHuntReleased;
    ruvorecv__setSig(err, &hunt->sigRef, &hunt->recvRef);
    if (ruvohunt_deleteHuntTask(err, &hunt) != 0) return 260;
  }
  return 0;
}

// A name through a link: the link handler asks the peer for it.
void ruvohunt__newRemote(const RUVOHUNT__TASKDATA* hunt) {
  if (const RuvoThreadData* requester = ruvothreads__find(hunt->requester)) {
    ruvolhd__newHuntRemote(hunt->reference, requester->spid, requester->name, hunt->name, hunt->lastSlash);
  }
}

}  // namespace

int ruvohunt__init() {
  ruvoclisercbit__createTree(RUVOMEMORY__MODULE, &bitNameToThreadId, ruvoclisercbit__type2);
  ruvoclisercbit__createTree(RUVOMEMORY__MODULE, &bitNameToSearchThreadId, ruvoclisercbit__type2);
  if (!bitNameToThreadId || !bitNameToSearchThreadId) huntMayNotHappen();
  return 0;
}

void ruvohunt__stat_cbitNameToThreadId() { ruvoclisercbit__stat(bitNameToThreadId); }

void ruvohunt__stat_cbitNameToSearchThreadId() { ruvoclisercbit__stat(bitNameToSearchThreadId); }

int ruvohunt__task(int* err, RuvoThreadData* requester, RuvoThreadData* hunter, uint32_t /*kind*/,
                   const ifSignal& sig, uint16_t length, const char* name) {
  *err = 0;
  if (!requester) return 629;
  if (!name || length == 0) {
    *err = EINVAL;
    return 633;
  }
  // The name table keys a name by its text up to the NUL.
  length = uint16_t(strnlen(name, length - 1) + 1);
  uint16_t lastSlash = lastSlashOf(length, name);
  if (lastSlash || std::strcmp(name, "osel_linx") == 0) {
    RUVOCLISERPRINT('h', "hunt caller=0x%08X %s", requester->spid, name);
  }
  RuvoThreadData* resolver = hunter ? hunter : requester;
  if (ruvoclisercbit__IdList* ids = idsOf(bitNameToThreadId, length, name)) {
    if (ids->count == 0) {
      huntMayNotHappen();
      return 712;
    }
    uint32_t found = uint32_t(ruvoclisercbit__ids(ids)[0]);
    if (!ruvothreads__find(found)) {
      huntMayNotHappen();
      return 686;
    }
    if (ruvohunt__to2recv(err, resolver, found, requester, sig) != 0) return huntFail(hunter ? 702 : 693);
    return 0;
  }

  uint32_t reference = 0;
  void* data = nullptr;
  if (ruvoidarray__getIndexAndDataPtr(huntArray, err, &reference, &data, sizeof(RUVOHUNT__TASKDATA)) != 0) {
    return huntFail(720);
  }
  ++huntsInUse;
  auto* hunt = static_cast<RUVOHUNT__TASKDATA*>(data);
  hunt->reference = reference;
  hunt->lastSlash = lastSlash;
  hunt->requester = requester->spid;
  hunt->hunter = hunter ? hunter->spid : 0;
  hunt->nameLength = length;
  hunt->name = static_cast<char*>(ruvoclisermemory__malloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, length));
  std::memcpy(hunt->name, name, length - 1);
  hunt->name[length - 1] = 0;
  ruvoclisercbit__insertType2(bitNameToSearchThreadId, reference, length, hunt->name);
  int ret = 0;
  if (ruvosig__get(err, &hunt->sigRef, requester->spid) != 0) {
    ret = 737;
  } else if (ruvosig__set_taskMode(err, hunt->sigRef, ruvosig__tmHuntHeld) != 0) {
    ret = 738;
  } else if (ruvosig__set_ifSignal(err, hunt->sigRef, sig) != 0) {
    ret = 739;
  } else if (ruvoreflist__insert(err, &requester->huntsRequested, &hunt->requesterLink, reference, nullptr) != 0) {
    ret = 766;
  } else if (hunter && ruvoreflist__insert(err, &hunter->huntsOnBehalf, &hunt->hunterLink, reference, nullptr) != 0) {
    ret = 777;
  }
  if (ret != 0) {
    int delErr = 0;
    ruvohunt_deleteHuntTask(&delErr, &hunt);
    return huntFail(ret);
  }
  if (lastSlash) ruvohunt__newRemote(hunt);
  return 0;
}

void ruvohunt__farLinkActive(const char* linkName) {
  size_t prefix = std::strlen(linkName);
  for (uint16_t index = 1; index <= ruvoidarray__capacity(huntArray); ++index) {
    auto* hunt = static_cast<RUVOHUNT__TASKDATA*>(ruvoidarray__dataAt(huntArray, index, nullptr));
    if (hunt && hunt->lastSlash && size_t(hunt->lastSlash) + 1 == prefix &&
        std::memcmp(hunt->name, linkName, prefix) == 0) {
      ruvohunt__newRemote(hunt);
    }
  }
}

int ruvohunt__tnew(int* err, RuvoThreadData* td) {
  *err = 0;
  if (!td) {
    *err = EFAULT;
    return 455;
  }
  ruvoclisercbit__insertType2(bitNameToThreadId, td->spid, td->nameLength, td->name);
  int ret = ruvohunt_checkIfWaitingHunts(err, td);
  if (ret != 0) huntMayNotHappen();
  return ret;
}

int ruvohunt__tdel(int* err, RuvoThreadData* td) {
  *err = 0;
  if (!td) {
    *err = EFAULT;
    return 490;
  }
  struct {
    RuvoRefList* RuvoThreadData::*list;
    char level;
    int copyFailed;
    int deleteFailed;
  } const lists[] = {{&RuvoThreadData::huntsRequested, 'w', 499, 525},
                     {&RuvoThreadData::huntsOnBehalf, 'd', 541, 567}};
  int ret = 0;
  for (const auto& list : lists) {
    uint32_t* refs = nullptr;
    uint32_t count = 0;
    if (ruvoreflist__getRefsM(err, td->*list.list, &refs, &count) != 0) return list.copyFailed;
    for (uint32_t i = 0; i < count; ++i) {
      RUVOHUNT__TASKDATA* hunt = nullptr;
      if (findHunt(refs[i], &hunt, list.level) != 0) continue;
      if (ruvohunt_deleteHuntTask(err, &hunt) != 0) ret = list.deleteFailed;
    }
    if (refs) ruvoreflist__freeRefs(&refs);
  }
  ruvoclisercbit__removeType2(bitNameToThreadId, td->spid, td->nameLength, td->name);
  return ret;
}

uint32_t ruvohunt__inUse() { return huntsInUse; }

int ruvohunt__stat(int* err, uint8_t** block) {
  constexpr uint32_t kNameChars = 257;
  auto fill = [](uint8_t* record, const void* data) {
    const auto* hunt = static_cast<const RUVOHUNT__TASKDATA*>(data);
    ruvoidarray__put(record, 0, hunt->reference);
    ruvoidarray__put(record, 4, hunt->sigRef);
    ruvoidarray__put(record, 8, hunt->recvRef);
    ruvoidarray__put(record, 16, hunt->requester);
    ruvoidarray__put(record, 20, hunt->hunter);
    std::memcpy(record + 24, hunt->name, strnlen(hunt->name, kNameChars));
  };
  return ruvoidarray__statBlock(err, block, huntArray, ruvocliserstat__hunts, ruvocliserstat__huntSize, fill);
}
