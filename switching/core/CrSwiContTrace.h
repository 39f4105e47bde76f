#pragma once
// Trace texts of the switch container, built and sent only while the
// switch manager's tracing is on.

void crswi__traceError(char const* format, ...) __attribute__((format(printf, 1, 2)));
void crswi__traceNote(char const* format, ...) __attribute__((format(printf, 1, 2)));

// A received signal that ends before the fields its handler reads: dropped
// with a ramlog line; false then.
bool crswi__holds(struct SigRec* sig, unsigned size);
