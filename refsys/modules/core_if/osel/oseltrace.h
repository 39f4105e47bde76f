#pragma once
// The layer's own trace file (brol only). Until the trace module is built and
// initialised, a trace line has no effect. The trace file and its marker must
// be opened with the __real_ file functions (oselwraprealfunctions.h): a
// wrapped fopen would trace itself.

void oselTrace__Printf(const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
