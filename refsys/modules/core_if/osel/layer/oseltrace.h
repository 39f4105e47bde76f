#pragma once
// The layer's own trace file (brol only), switched at run time by a marker
// file: while "/home/orbalin/testit/TraEna-<program>" exists every trace line
// is appended to "oseltrace-<program>-new.log" beside it (rotated to
// "-old.log" at the first line of a run); without the marker both files are
// removed at the next line. The trace file and its marker are opened with
// the __real_ file functions: a wrapped fopen would trace itself.

// Until oselprintf__doStaticInitialisaion (oselprintf.h) has run, a trace
// line has no effect. The source file is shown by its last 22 characters.
void oselTrace__Printf(const char* sourceFile, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
