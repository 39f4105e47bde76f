#pragma once
// Joins limited to 15 s: a thread that does not end in time aborts the
// program with a core dump.

#include <pthread.h>

enum : long { oselJoinLimitMs = 15000 };

// Answers the result of joining the helper thread that does the join.
int osel_pthread_join_timeout(pthread_t thread);

// Threads joined successfully since the last reset (the stop sequence's
// counts).
void oseljoin__resetJoinedCount();
int oseljoin__joinedCount();
