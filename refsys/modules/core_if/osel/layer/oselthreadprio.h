#pragma once
// Process priorities map to SCHED_FIFO: Linux priority 80 minus the process
// priority, which is capped at 30, so a smaller number runs first.

#include <cstdint>

int mapOsePrioToLinuxPrio(int32_t priority);
int32_t mapLinuxPrioToOsePrio(int linuxPriority);

// The calling thread to SCHED_FIFO at the mapped priority; a refusal is
// written to the ramlog and the thread keeps its scheduling.
void configureThreadPriority(int32_t priority);

// Answer the previous priority (read back from the thread's Linux priority),
// -1 when there is no record. A negative priority is refused.
int32_t osel_setPrioOfCallingThread(int32_t priority);
int32_t osel_setPrioToThread(int32_t priority, uint32_t tid);
int32_t osel_getPrioFromCallingThread();  // 0 without a record
int32_t osel_getPrioFromThread(uint32_t tid);
