// Blocks of services that do not build their own yet: a head and no records.
// A service's own builder replaces its default here.

#include "ruvostat.h"

namespace {

int emptyBlock(int* err, uint8_t** block, uint32_t type, uint32_t recordSize) {
  *block = ruvostat__newBlock(type, recordSize, 0);
  if (*block) return 0;
  *err = 12;
  return __LINE__;
}

}  // namespace

__attribute__((weak)) int ruvosig__stat(int* err, uint8_t** block) {
  return emptyBlock(err, block, ruvostat__blockSignals, 64);
}
__attribute__((weak)) int ruvorecv__stat(int* err, uint8_t** block) {
  return emptyBlock(err, block, ruvostat__blockQueues, 8);
}
__attribute__((weak)) int ruvotimo__stat(int* err, uint8_t** block) {
  return emptyBlock(err, block, ruvostat__blockTimers, 48);
}
__attribute__((weak)) int ruvoatta__stat(int* err, uint8_t** block) {
  return emptyBlock(err, block, ruvostat__blockAttaches, 20);
}
__attribute__((weak)) int ruvohunt__stat(int* err, uint8_t** block) {
  return emptyBlock(err, block, ruvostat__blockHunts, 284);
}
__attribute__((weak)) int ruvorecv__queueStat(int* err, const RuvoThreadData*, uint8_t** block) {
  return emptyBlock(err, block, ruvostat__blockQueue, 48);
}
