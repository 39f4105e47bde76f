#pragma once
// Status service: signal 220 to "#RUVO#" asks for the server's state
// (request 1) or makes every connected program run its memory check
// (request 2). The state goes back as status blocks cut into chunks, each a
// signal 221 sent by "#RUVO#".

#include <cstdint>

#include "ruvocliserstat.h"

struct RuvoThreadData;

// Set by the first request; from then on the select loop runs the work before every pass.
extern int ruvostat__taskActive;

void ruvostat__init();
// A signal to "#RUVO#"; its bytes (size of them, may be null) are taken.
int ruvostat__sendIn(int* err, uint32_t serverSpid, uint32_t requesterSpid, uint32_t size, uint8_t** bytes);
// Builds and queues every block of the pending statistics request.
void ruvostat__work();

// A zeroed block (system allocator, freed by the work) of count records and
// one zero record behind them, its head filled.
uint8_t* ruvostat__newBlock(uint32_t type, uint32_t recordSize, uint32_t count);

// Block builders of the services that hold the records; each gives its block
// (0) or the failing step.
int ruvosig__stat(int* err, uint8_t** block);
int ruvorecv__stat(int* err, uint8_t** block);
int ruvotimo__stat(int* err, uint8_t** block);
int ruvoatta__stat(int* err, uint8_t** block);
int ruvohunt__stat(int* err, uint8_t** block);
// The queue of one process, oldest first (type 93).
int ruvorecv__queueStat(int* err, const RuvoThreadData* td, uint8_t** block);
