#pragma once
// The program's start time, taken when the main thread's record is made.

#include <sys/time.h>

void initStartupTime();
timeval oselstarttime__get();
