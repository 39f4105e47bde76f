#pragma once
// Crash records: numbered record directories "crashAndExit/dat000".."dat005"
// under the working directory, the start record of this run and the stop
// record of its end, with a core taken by gcore unless the server ended in
// an orderly exit with status 0.

void ruvocrash__init();
// Configuration callback: rotates the record directories, writes
// mainInfo.txt and start.txt.
void ruvocrash__initFromConfig();
// The orderly exit: records file, line and status, then ends the process.
[[noreturn]] void ruvocrash__exit(const char* file, int line, int status);
void ruvocrash__setLimits(int argc, char** argv);

constexpr int RUVOCRASH__STATUS_SIGSEGV = 10;
