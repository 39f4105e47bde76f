#include "ruvoidarray.h"

#include <cerrno>
#include <cstring>

#include "ruvomemory.h"
#include "ruvocliserprint.h"

uint16_t ruvomain__counterBase = 0x0400;
uint16_t ruvomain__counterBaseAdd = 0x0400;

namespace {

constexpr uint32_t kFirstCapacity = 32;
constexpr uint32_t kMaxDataSize = 1024;
// The most entries, in steps of 32, that a 16-bit index reaches.
constexpr uint32_t kMaxCapacity = 0x10000 - kFirstCapacity;

struct Entry {
  uint16_t index;
  uint16_t generation;
  uint16_t inUse;
  uint16_t nextFree;
  uint32_t size;
  void* data;

  uint32_t reference() const { return (uint32_t(generation) << 16) | index; }
};

}  // namespace

struct RuvoIdArrayBlock {
  uint32_t pattern;
  uint16_t generationBase;
  uint16_t capacity;
  uint16_t firstFree;
  uint16_t lastFree;
  uint32_t inUse;
  void (*release)(uint32_t reference);
  // entries 0..capacity follow the header; entry 0 is the probe
};

namespace {

size_t blockBytes(uint32_t capacity) {
  return sizeof(RuvoIdArrayBlock) + (capacity + 1) * sizeof(Entry);
}

Entry& entryAt(RuvoIdArrayBlock* block, uint32_t index) {
  return reinterpret_cast<Entry*>(block + 1)[index];
}

uint16_t nextGeneration(uint16_t generation) {
  ++generation;
  return generation == 0 ? 1 : generation;
}

// The capacity after the next growth: 32 entries first, then twice as many,
// so that a long queue costs few copies; 0 when the array is full.
uint32_t nextCapacity(uint32_t capacity) {
  if (capacity >= kMaxCapacity) return 0;
  uint32_t next = capacity ? 2 * capacity : kFirstCapacity;
  return next < kMaxCapacity ? next : kMaxCapacity;
}

// Makes the array or makes it larger; the old array stays on failure. Only
// the new entries are cleared: the rest is copied over them.
bool grow(ruvoSidarray& array) {
  RuvoIdArrayBlock* old = array.block;
  uint32_t oldCapacity = old ? old->capacity : 0;
  uint32_t capacity = nextCapacity(oldCapacity);
  if (capacity == 0) return false;
  auto* block = static_cast<RuvoIdArrayBlock*>(
      ruvoclisermemory__malloc(array.unitFile, __LINE__, RUVOMEMORY__MODULE, blockBytes(capacity)));
  if (!block) return false;
  if (old) {
    std::memcpy(block, old, blockBytes(oldCapacity));
    void* oldPtr = old;
    ruvoclisermemory__free(array.unitFile, __LINE__, RUVOMEMORY__MODULE, &oldPtr);
  } else {
    std::memset(block, 0, blockBytes(0));
    block->pattern = RUVOIDARRAY__PATTERN;
    block->generationBase = ruvomain__counterBase;
    ruvomain__counterBase = uint16_t(ruvomain__counterBase + ruvomain__counterBaseAdd);
  }
  std::memset(&entryAt(block, oldCapacity + 1), 0, (capacity - oldCapacity) * sizeof(Entry));
  for (uint32_t i = oldCapacity + 1; i <= capacity; ++i) {
    Entry& entry = entryAt(block, i);
    entry.index = uint16_t(i);
    entry.generation = block->generationBase;
    entry.nextFree = i < capacity ? uint16_t(i + 1) : 0;
  }
  block->firstFree = uint16_t(oldCapacity + 1);
  block->lastFree = uint16_t(capacity);
  block->capacity = uint16_t(capacity);
  array.block = block;
  return true;
}

}  // namespace

int ruvoidarray__getIndexAndDataV2Ptr(ruvoSidarray& array, int* error, uint32_t* reference, void** data,
                                      uint32_t size, uint32_t* inUse) {
  *error = 0;
  if (size == 0) return 140;
  if (size > kMaxDataSize) return 145;
  if (!array.block || array.block->firstFree == 0) {
    if (!grow(array)) {
      *error = ENOMEM;
      return 93;
    }
  }
  RuvoIdArrayBlock* block = array.block;
  if (block->firstFree == 0) {
    *error = ENOMEM;
    return 168;
  }
  Entry& entry = entryAt(block, block->firstFree);
  block->firstFree = entry.nextFree;
  if (block->firstFree == 0) block->lastFree = 0;
  entry.nextFree = 0;
  entry.generation = nextGeneration(entry.generation);

  if (entry.data && entry.size < size) {
    ruvoclisermemory__free(array.unitFile, __LINE__, RUVOMEMORY__MODULE, &entry.data);
  }
  if (!entry.data) {
    entry.data = ruvoclisermemory__malloc(array.unitFile, __LINE__, RUVOMEMORY__MODULE, size);
    entry.size = size;
  }
  std::memset(entry.data, 0, entry.size);

  ++block->inUse;
  if (block->inUse % 100 == 0) {
    RUVOCLISERPRINT('i', "ruvoidarray__getIndexAndDataPtr from %5i %s", int(block->inUse), array.unitFile);
  }
  entry.inUse = 1;
  *reference = entry.reference();
  *data = entry.data;
  if (inUse) *inUse = block->inUse;
  return 0;
}

int ruvoidarray__getIndexAndDataPtr(ruvoSidarray& array, int* error, uint32_t* reference, void** data,
                                    uint32_t size) {
  return ruvoidarray__getIndexAndDataV2Ptr(array, error, reference, data, size, nullptr);
}

int ruvoidarray__getDataPtr(ruvoSidarray& array, int* error, int* wasFree, uint32_t reference, void** data) {
  *error = 0;
  if (!data) {
    *error = EFAULT;
    return 343;
  }
  *data = nullptr;
  RuvoIdArrayBlock* block = array.block;
  uint16_t index = uint16_t(reference & 0xFFFF);
  if (index == 0) return 0;  // reference 0 means "none": no data block
  if (!block || index > block->capacity) {
    *error = EFAULT;
    return 356;
  }
  const Entry& entry = entryAt(block, index);
  if (entry.reference() == reference && entry.inUse) {
    *data = entry.data;
    return 0;
  }
  if (wasFree) {
    *wasFree = 1;
    return 0;
  }
  *error = EFAULT;
  return 364;
}

int ruvoidarray__retIndexAndData(ruvoSidarray& array, int* error, int* wasFree, uint32_t* reference,
                                 void** data) {
  *error = EFAULT;
  if (!data || !reference) return 259;
  RuvoIdArrayBlock* block = array.block;
  uint16_t index = uint16_t(*reference & 0xFFFF);
  if (!block || index == 0 || index > block->capacity) return 272;
  Entry& entry = entryAt(block, index);
  if (entry.reference() != *reference) {
    if (wasFree) {
      *wasFree = 1;
      *error = 0;
      return 0;
    }
    return 280;
  }
  if (!entry.inUse) return 292;
  if (*data != entry.data) return 297;
  *error = 0;

  if (block->release) block->release(*reference);
  --block->inUse;
  entry.inUse = 0;
  entry.generation = nextGeneration(entry.generation);
  std::memset(entry.data, 0, entry.size);
  if (block->lastFree == 0) {
    block->firstFree = index;
  } else {
    entryAt(block, block->lastFree).nextFree = index;
  }
  block->lastFree = index;
  *reference = 0;
  *data = nullptr;
  return 0;
}

uint16_t ruvoidarray__capacity(const ruvoSidarray& array) { return array.block ? array.block->capacity : 0; }

void* ruvoidarray__dataAt(const ruvoSidarray& array, uint16_t index, uint32_t* reference) {
  if (!array.block || index == 0 || index > array.block->capacity) return nullptr;
  const Entry& entry = entryAt(array.block, index);
  if (!entry.inUse) return nullptr;
  if (reference) *reference = entry.reference();
  return entry.data;
}

uint32_t ruvoidarray__pattern(const ruvoSidarray& array) {
  return array.block ? array.block->pattern : RUVOIDARRAY__PATTERN;
}
