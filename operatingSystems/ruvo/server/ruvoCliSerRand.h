#pragma once
// The server's random numbers, 0 to 32767, from a private generator seeded
// with the time at start.

#include <cstdint>

void ruvoCliSerRand__init();
void ruvoCliSerRand__getRand(int32_t* value);
void ruvoCliSerRand__getRandMinMax(int32_t* min, int32_t* max);
