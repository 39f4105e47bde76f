#pragma once
// The layer's error output: every line the layer logs goes through the
// pointer set here; while it is null (until the start-up hook points it at
// the ramlog) the lines are dropped.

using OselErrorPrintfFn = int (*)(const char* format, ...);

extern OselErrorPrintfFn oselErrorPrintfPtr;

void osel_setErrorReportFunction(OselErrorPrintfFn function);

// Formats and passes the line to the error output, if any.
void oselerror__printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
