#pragma once
// The build-information file "/home/orbalin/crash/build_<program>.log",
// rewritten at every start by the program's main process.

// The close result, 0 when the file cannot be opened (or the name holds a
// '/'). For the call-manager program "zorp" the files of the previous run
// are first appended to "old.build_xxxx.log" and removed.
int oselorbl__createStrings(const char* programName);
