#pragma once
// What each program gives the shared main: its name and its part of the
// start. Everything else of main is the layer's.

// "brol", "ralo", "fenx" (or a test program's name).
extern const char oselProgramName[];

// Creates the program's process threads, in the order of its table.
void createClientThreads();

// The program's start-up hook, run while the threads wait on the start-up
// lock.
void runHook2();
