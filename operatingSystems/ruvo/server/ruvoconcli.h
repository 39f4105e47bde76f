#pragma once
// Console client (mode bit 0x400): lines from standard input, cleaned, go to
// the console on this node; what comes back is printed on standard output.

#include "ruvOCCcon.h"

// Function set 2 of the console connections.
RuvOCCconFuncs ruvoconcli__getFuncs();
// Starts the input thread "stdinReadThread" and registers its input check
// with the select layer, whose longest wait becomes 100 ms.
void ruvoconcli__start();
