#include "ruvoreflist.h"

#include <cerrno>
#include <cstring>

#include "ruvomemory.h"

namespace {

constexpr uint32_t kGrowBy = 16;
constexpr uint32_t kRefMaxCapacity = 0x10000 - kGrowBy;

struct RefEntry {
  uint16_t index;
  uint16_t reuse;
  uint16_t nextFree;
  uint16_t inUse;
  uint32_t value;

  uint32_t reference() const { return (uint32_t(reuse) << 16) | index; }
};

uint16_t serverReuseCounter = 0x1000;

uint16_t countOn(uint16_t value) {
  ++value;
  return value == 0 ? 1 : value;
}

}  // namespace

struct RuvoRefList {
  uint16_t capacity;
  uint16_t firstFree;
  uint16_t lastFree;
  uint32_t used;
  // entries 1..capacity follow; index 0 is unused
};

namespace {

RefEntry& refEntryAt(RuvoRefList* list, uint32_t index) { return reinterpret_cast<RefEntry*>(list + 1)[index]; }
const RefEntry& refEntryAt(const RuvoRefList* list, uint32_t index) {
  return reinterpret_cast<const RefEntry*>(list + 1)[index];
}

size_t listBytes(uint32_t capacity) { return sizeof(RuvoRefList) + (capacity + 1) * sizeof(RefEntry); }

void appendFree(RuvoRefList* list, uint16_t index) {
  refEntryAt(list, index).nextFree = 0;
  if (list->lastFree == 0) {
    list->firstFree = index;
  } else {
    refEntryAt(list, list->lastFree).nextFree = index;
  }
  list->lastFree = index;
}

// Makes the list or replaces it by one with 16 entries more.
bool growRefList(RuvoRefList** listPtr) {
  RuvoRefList* old = *listPtr;
  uint32_t oldCapacity = old ? old->capacity : 0;
  if (oldCapacity >= kRefMaxCapacity) return false;
  uint32_t capacity = oldCapacity + kGrowBy;
  auto* list = static_cast<RuvoRefList*>(
      ruvoclisermemory__calloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, 1, listBytes(capacity)));
  if (old) {
    std::memcpy(list, old, listBytes(oldCapacity));
    void* oldPtr = old;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &oldPtr);
  }
  list->capacity = uint16_t(capacity);
  for (uint32_t i = oldCapacity + 1; i <= capacity; ++i) {
    RefEntry& entry = refEntryAt(list, i);
    entry.index = uint16_t(i);
    entry.reuse = serverReuseCounter;
    serverReuseCounter = countOn(serverReuseCounter);
    appendFree(list, uint16_t(i));
  }
  *listPtr = list;
  return true;
}

}  // namespace

int ruvoreflist__insert(int* err, RuvoRefList** list, uint32_t* ref, uint32_t value, uint32_t* usedCount) {
  *err = 0;
  if (!list || !ref) {
    *err = EFAULT;
    return __LINE__;
  }
  if ((!*list || (*list)->firstFree == 0) && !growRefList(list)) {
    *err = ENOMEM;
    return __LINE__;
  }
  RuvoRefList* l = *list;
  RefEntry& entry = refEntryAt(l, l->firstFree);
  l->firstFree = entry.nextFree;
  if (l->firstFree == 0) l->lastFree = 0;
  entry.nextFree = 0;
  entry.reuse = countOn(entry.reuse);
  entry.value = value;
  entry.inUse = 1;
  ++l->used;
  *ref = entry.reference();
  if (usedCount) *usedCount = l->used;
  return 0;
}

int ruvoreflist__remove(int* err, RuvoRefList** list, uint32_t* ref, uint32_t* value, uint32_t* usedCount) {
  *err = EFAULT;
  if (!list || !ref) return __LINE__;
  RuvoRefList* l = *list;
  if (!l) return __LINE__;
  uint16_t index = uint16_t(*ref & 0xFFFF);
  if (index == 0 || index > l->capacity) return __LINE__;
  RefEntry& entry = refEntryAt(l, index);
  if (!entry.inUse) return __LINE__;
  if (entry.reference() != *ref) return __LINE__;
  *err = 0;
  entry.reuse = countOn(entry.reuse);
  if (value) *value = entry.value;
  entry.value = 0;
  entry.inUse = 0;
  appendFree(l, index);
  --l->used;
  if (usedCount) *usedCount = l->used;
  *ref = 0;
  if (l->used == 0) {
    void* p = l;
    ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
    *list = nullptr;
  }
  return 0;
}

int ruvoreflist__getRefsM(int* err, const RuvoRefList* list, uint32_t** values, uint32_t* count) {
  *err = 0;
  if (!values || !count) {
    *err = EFAULT;
    return __LINE__;
  }
  *values = nullptr;
  *count = 0;
  if (!list || list->used == 0) return 0;
  auto* out = static_cast<uint32_t*>(
      ruvoclisermemory__malloc(__FILE__, __LINE__, RUVOMEMORY__MODULE, list->used * sizeof(uint32_t)));
  uint32_t n = 0;
  for (uint32_t i = 1; i <= list->capacity && n < list->used; ++i) {
    const RefEntry& entry = refEntryAt(list, i);
    if (entry.inUse) out[n++] = entry.value;
  }
  *values = out;
  *count = n;
  return 0;
}

void ruvoreflist__freeRefs(uint32_t** values) {
  void* p = *values;
  ruvoclisermemory__free(__FILE__, __LINE__, RUVOMEMORY__MODULE, &p);
  *values = nullptr;
}
