#include "ruvolibdb.h"

#include "ruvolibendpoint.h"
#include "ruvolibprint.h"
#include "ruvoclisercbit.h"
#include "ruvocliserprint.h"
#include "ruvoclisermemory.h"

#include <cstring>

namespace {

const size_t huntNameLimit = 255;
const uint32_t hitsBeforeAnswer = 2;

struct Record {
  uint32_t spid;
  uint32_t hitCount;
  uint32_t secondSpid;  // nothing sets it
  uint32_t moduleRef;   // of the connection that opened the process
  uint16_t nameLen;     // including the NUL
  char name[1];
};

struct DbSlot {
  uint32_t spid;  // 0 = none
  uint32_t size;
  Record* record;
};

pthread_mutex_t dbMutex = PTHREAD_MUTEX_INITIALIZER;
uint32_t moduleRef = 0;
uint32_t slotCount = 0;
DbSlot* dbSlots = nullptr;
ruvoclisercbit__Tree* ruvoclidb_bitNameToThreadId = nullptr;

void my_fatalFunc(const char*, int, int, int, const char*) {}
void my_errorFunc(const char*, int, int, int, const char*) {}
void my_debugFunc(const char*, int, int, int, const char*) {}

[[noreturn]] void myExitifMayNotBeHappend(int line) {
  RUVOCLISERPRINT(0xFF, "myExitifMayNotBeHappend() line=%i", line);
  ruvolib__exitInternal();
}

void lockDb() {
  if (pthread_mutex_lock(&dbMutex) != 0) myExitifMayNotBeHappend(__LINE__);
}

void unlockDb() {
  if (pthread_mutex_unlock(&dbMutex) != 0) myExitifMayNotBeHappend(__LINE__);
}

void freeRecord(DbSlot& slot) {
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&slot.record));
  slot.spid = 0;
  slot.size = 0;
}

// The slot of spid s, null when it is not in the database; a slot that holds
// an unexpected spid ends the program.
DbSlot* getIndex(uint32_t s) {
  const uint32_t index = s & 0xFFFF;
  if (s == 0) {
    RUVOCLISERPRINT(0xFF, "getIndex() line=%5i a. cant getIndex() spid=0x%08X", __LINE__, s);
    return nullptr;
  }
  if (index >= slotCount) {
    RUVOCLISERPRINT(0xFF, "getIndex() line=%5i b. cant getIndex() spid=0x%08X", __LINE__, s);
    myExitifMayNotBeHappend(__LINE__);
  }
  DbSlot& slot = dbSlots[index];
  if (slot.spid == 0) {
    RUVOCLISERPRINT(0xFF, "getIndex() line=%5i c. cant getIndex() spid=0x%08X", __LINE__, s);
    return nullptr;
  }
  if (slot.spid == s) return &slot;
  if (slot.spid == s - 1) {
    RUVOCLISERPRINT(0xFF, "getIndex() line=%5i d. cant getIndex() spid=0x%08X", __LINE__, s);
    return nullptr;
  }
  RUVOCLISERPRINT(0xFF, "getIndex() line=%5i e. cant getIndex() spid=0x%08X spid=0x%08X", __LINE__, s, slot.spid);
  myExitifMayNotBeHappend(__LINE__);
}

void removeName(DbSlot& slot) {
  ruvoclisercbit__removeType2(ruvoclidb_bitNameToThreadId, slot.spid, slot.record->nameLen, slot.record->name);
}

// The first spid the name tree holds for name, 0 when none.
uint32_t searchName(const char* name) {
  ruvoclisercbit__KeyRecord key{std::strlen(name) + 1, reinterpret_cast<uint64_t>(name), 0};
  ruvoclisercbit__KeyRecord* keyPtr = &key;
  if (ruvoclisercbit__search(ruvoclidb_bitNameToThreadId, &keyPtr) != 0) return 0;
  ruvoclisercbit__IdList* list = reinterpret_cast<ruvoclisercbit__IdList*>(key.data);
  return list != nullptr && list->count > 0 ? static_cast<uint32_t>(ruvoclisercbit__ids(list)[0]) : 0;
}

}  // namespace

void ruvolibdb__init() {
  ruvoclisercbit__init(1, ruvolib__module, my_fatalFunc, my_errorFunc, my_debugFunc);
  ruvoclisercbit__createTree(ruvolib__module, &ruvoclidb_bitNameToThreadId, ruvoclisercbit__type2);
}

int ruvolibhuntcache__init(int value) { return value; }

void ruvolibdb__sc_env(const ruvoScEnvRec& env) {
  lockDb();
  // A new connection starts from its server's information alone.
  for (uint32_t index = 0; index < slotCount; ++index) {
    if (dbSlots[index].record == nullptr) continue;
    removeName(dbSlots[index]);
    freeRecord(dbSlots[index]);
  }
  ruvoclisermemory__free(__FILE_NAME__, __LINE__, ruvolib__module, reinterpret_cast<void**>(&dbSlots));
  slotCount = env.slots + 1u;
  dbSlots = static_cast<DbSlot*>(
      ruvoclisermemory__calloc(__FILE_NAME__, __LINE__, ruvolib__module, slotCount, sizeof(DbSlot)));
  moduleRef = env.moduleRef;
  unlockDb();
}

void ruvolibdb__sc_infoOpen(const uint8_t* message, size_t length) {
  ruvoScInfoOpenRec info;
  const char* name = nullptr;
  if (!ruvoProtocol__readScInfoOpen(message, length, info, name) || info.nameLength == 0) {
    RUVOCLISERPRINT(0xFF, "TYPE_SC_INFO_OPEN error");
    return;
  }
  lockDb();
  const uint32_t index = info.spid & 0xFFFF;
  if (dbSlots == nullptr || index >= slotCount || dbSlots[index].spid != 0) myExitifMayNotBeHappend(__LINE__);
  DbSlot& slot = dbSlots[index];
  freeRecord(slot);
  slot.size = static_cast<uint32_t>(sizeof(Record) + info.nameLength);
  slot.record =
      static_cast<Record*>(ruvoclisermemory__calloc(__FILE_NAME__, __LINE__, ruvolib__module, 1, slot.size));
  slot.record->spid = info.spid;
  slot.record->hitCount = 1;
  slot.record->moduleRef = info.moduleRef;
  slot.record->nameLen = info.nameLength;
  std::memcpy(slot.record->name, name, info.nameLength);
  slot.spid = info.spid;
  ruvoclisercbit__insertType2(ruvoclidb_bitNameToThreadId, info.spid, info.nameLength, slot.record->name);
  unlockDb();
}

void ruvolibdb__sc_infoClose(const uint8_t* message, size_t length) {
  ruvoScInfoCloseRec info;
  if (!ruvoProtocol__read(message, length, info)) return;
  lockDb();
  DbSlot* slot = dbSlots != nullptr ? getIndex(info.spid) : nullptr;
  if (slot != nullptr) {
    removeName(*slot);
    freeRecord(*slot);
  }
  unlockDb();
}

int64_t ruvolibdb__slotSpid(uint32_t index) {
  lockDb();
  const int64_t spid = dbSlots != nullptr && index < slotCount ? int64_t{dbSlots[index].spid} : int64_t{-1};
  unlockDb();
  return spid;
}

uint32_t ruvolibdb__searchHuntSpid(const char* name) {
  if (name == nullptr || std::strlen(name) >= huntNameLimit) {
    RUVOCLISERPRINT(0xFF, "ruvolibdb__searchHuntSpid() name refused");
    return 0;
  }
  lockDb();
  uint32_t spid = dbSlots != nullptr ? searchName(name) : 0;
  if (spid == 0) {
    unlockDb();
    RUVOCLISERPRINT(0xFF, "ruvolibdb__searchHuntSpid() spid=0x%08X for name=%s", spid, name);
    return 0;
  }
  DbSlot* slot = getIndex(spid);
  if (slot == nullptr || slot->record == nullptr) {
    RUVOCLISERPRINT(0xFF, "ruvolibdb__checkHuntSpid() ERROR(dPtr==NULL) spid=0x%08X for name=%s", spid, name);
  } else if (slot->record->moduleRef != moduleRef && slot->record->hitCount <= hitsBeforeAnswer) {
    ++slot->record->hitCount;
    spid = 0;
  }
  unlockDb();
  return spid;
}

int ruvolibdb__setSpids(uint32_t localSpid, uint32_t remoteSpid) {
  if (localSpid == 0 || remoteSpid == 0) {
    RUVOCLISERPRINT(0xFF, "ruvolibdb__setSpids() WARNING localSpid=0x%08X remoteSpid=0x%08X", localSpid, remoteSpid);
    return localSpid == 0 ? -21 : -22;
  }
  if (localSpid == remoteSpid) return -1;
  lockDb();
  if (dbSlots != nullptr) {
    DbSlot* remote = getIndex(remoteSpid);
    if (remote == nullptr || remote->record == nullptr) {
      RUVOCLISERPRINT(0xFF, "ruvolibdb__setSpids() ERROR(dRemotePtr==NULL) spid=0x%08X", remoteSpid);
    }
    DbSlot* local = getIndex(localSpid);
    if (local == nullptr || local->record == nullptr) {
      RUVOCLISERPRINT(0xFF, "ruvolibdb__setSpids() ERROR(dLocalPtr ==NULL) spid=0x%08X", localSpid);
    }
  }
  unlockDb();
  return 0;
}
