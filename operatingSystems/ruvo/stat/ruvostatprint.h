#pragma once
// The tool's two prints: the table goes to standard output, everything else
// (block dumps, the client library's messages) to a print that formats and
// discards, so the output stays the table alone.

// Formats (cut at 511 characters) and writes the line and a newline to stdout.
void ruvostatprint__(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats and writes nothing.
void ruvostatprint__X(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Print hook of the client library: its messages go to the muted print.
void ruvostat__printStr(const char* text);
