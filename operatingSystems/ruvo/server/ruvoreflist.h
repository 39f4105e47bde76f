#pragma once
// Reference lists: a small growable table of 32-bit values kept by one
// owner; each entry is named by a reference (reuse count << 16 | index) so
// that it can be removed without a search and a stale reference is refused.
// Results are 0 or the failing step, with 14 or 12 through err.

#include <cstdint>

struct RuvoRefList;

int ruvoreflist__insert(int* err, RuvoRefList** list, uint32_t* ref, uint32_t value, uint32_t* usedCount);
int ruvoreflist__remove(int* err, RuvoRefList** list, uint32_t* ref, uint32_t* value, uint32_t* usedCount);
// values: a new array (free it with ruvoreflist__freeRefs) of the values in
// use in index order; null when count is 0.
int ruvoreflist__getRefsM(int* err, const RuvoRefList* list, uint32_t** values, uint32_t* count);
void ruvoreflist__freeRefs(uint32_t** values);
