#pragma once
// What the two demonstration programs share: their signal numbers, the stop
// on SIGINT or SIGTERM, and small signal helpers.

#include "ruvolib.h"

#include <cstdint>
#include <initializer_list>

enum : uint32_t {
  ruvodemo__ping = 0x7E01,      // word 1: round number
  ruvodemo__pong = 0x7E02,      // the round number back
  ruvodemo__tick = 0x7E03,      // demoPing's one-second timeout
  ruvodemo__pongGone = 0x7E04,  // attach signal: demoPong ended
  ruvodemo__found = 0x7E05,     // hunt signal: demoPong exists
  ruvodemo__pollMs = 500,       // how often a waiting process looks at the stop flag
};

// Installs the handlers; true once SIGINT or SIGTERM arrived.
void ruvodemo__catchStop();
bool ruvodemo__stopped();

// A signal of two words: number and value.
void* ruvodemo__signal(RuvoLibEndpoint* me, uint32_t sigNo, uint32_t value = 0);
uint32_t ruvodemo__word(const void* signal, uint32_t index);

// The next signal of the given numbers within pollMs; null when none came.
void* ruvodemo__receive(RuvoLibEndpoint* me, std::initializer_list<uint32_t> numbers);
void ruvodemo__free(RuvoLibEndpoint* me, void* signal);
