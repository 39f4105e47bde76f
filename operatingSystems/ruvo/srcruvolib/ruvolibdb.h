#pragma once
// Local process database: every process of the server, fed by the server's
// open and close information; it also serves as the hunt cache.

#include "ruvoProtocol.h"

#include <cstddef>
#include <cstdint>

// Mutex and name tree, once per program.
void ruvolibdb__init();

// From the reader thread.
void ruvolibdb__sc_env(const ruvoScEnvRec& env);
void ruvolibdb__sc_infoOpen(const uint8_t* message, size_t length);
void ruvolibdb__sc_infoClose(const uint8_t* message, size_t length);

// The spid a slot of the table holds (0: empty), -1 for a slot outside it.
int64_t ruvolibdb__slotSpid(uint32_t index);

// The spid of a process called name, 0 when the server is to be asked: a
// process of another program is answered only from the third lookup on.
uint32_t ruvolibdb__searchHuntSpid(const char* name);

// Checks both spids against the database; 0, -1 (equal), -21 or -22 (zero).
int ruvolibdb__setSpids(uint32_t localSpid, uint32_t remoteSpid);

// The hunt cache needs no set-up beyond the database.
int ruvolibhuntcache__init(int value);
