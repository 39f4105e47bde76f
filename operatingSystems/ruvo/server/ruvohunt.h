#pragma once
// Hunt service: a process asks for a name with a hunt signal of its own; the
// signal comes back, sent by the process of that name, at once or when such
// a process opens.

#include <cstdint>

#include "ruvoProtocol.h"

struct RuvoThreadData;

int ruvohunt__init();
// hunter: the process on whose behalf the hunt is made (owns the signal), or
// null. length: the name's length with its NUL.
int ruvohunt__task(int* err, RuvoThreadData* requester, RuvoThreadData* hunter, uint32_t kind, const ifSignal& sig,
                   uint16_t length, const char* name);
// Open of a process: its name is registered and waiting hunts are answered.
int ruvohunt__tnew(int* err, RuvoThreadData* td);
// Close of a process: its hunts are deleted and its name removed.
int ruvohunt__tdel(int* err, RuvoThreadData* td);

// A link became active (linkName ends with '/'): its waiting hunts are asked for again.
void ruvohunt__farLinkActive(const char* linkName);

// Waiting hunts (for tests and statistics).
uint32_t ruvohunt__inUse();
// Print the name table and the waiting-hunt table, node by node.
void ruvohunt__stat_cbitNameToThreadId();
void ruvohunt__stat_cbitNameToSearchThreadId();
