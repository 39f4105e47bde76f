#pragma once
// Id arrays: 32-bit references ((generation << 16) | index) to data blocks,
// with a generation that tells a live reference from a given-back one.
// Every server unit keeps its own array; results are 0 or the code of the
// failing check, with 0, 12 or 14 through the error argument.

#include <cstdint>

struct RuvoIdArrayBlock;

struct ruvoSidarray {
  const char* unitFile;  // the owning unit's source name, for allocations and traces
  RuvoIdArrayBlock* block;  // made on the first allocation
};

constexpr uint32_t RUVOIDARRAY__PATTERN = 0xaaaaaaaa;

// Generation bases: each new array starts at the current base, which then grows.
extern uint16_t ruvomain__counterBase;
extern uint16_t ruvomain__counterBaseAdd;

int ruvoidarray__getIndexAndDataPtr(ruvoSidarray& array, int* error, uint32_t* reference, void** data,
                                    uint32_t size);
int ruvoidarray__getIndexAndDataV2Ptr(ruvoSidarray& array, int* error, uint32_t* reference, void** data,
                                      uint32_t size, uint32_t* inUse);
// wasFree may be null; when given, a reference that is no longer live is
// answered with 0 and *wasFree = 1 instead of an error.
int ruvoidarray__getDataPtr(ruvoSidarray& array, int* error, int* wasFree, uint32_t reference, void** data);
int ruvoidarray__retIndexAndData(ruvoSidarray& array, int* error, int* wasFree, uint32_t* reference,
                                 void** data);

// Walking: indexes 1..capacity; dataAt gives the block of an entry in use
// (and its reference), else null.
uint16_t ruvoidarray__capacity(const ruvoSidarray& array);
void* ruvoidarray__dataAt(const ruvoSidarray& array, uint16_t index, uint32_t* reference);
uint32_t ruvoidarray__pattern(const ruvoSidarray& array);
