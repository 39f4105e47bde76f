#pragma once
// The DSP trace of the whole DSP manager: lines to the switch monitor while
// sTracingEnabled, to the DSP monitor while dspTracingEnabled. Only the
// thread of crDspManProc writes the flags and the lines.

#include <cstdarg>

extern bool sTracingEnabled;
extern bool dspTracingEnabled;

inline bool crDspTracing() { return sTracingEnabled || dspTracingEnabled; }

void CrDspSetCrTracing(bool on);
void CrDspSetTracing(bool on);

// One line, cut to 160 characters; nothing while both flags are off.
void DISPLAY(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DISPLAYERROR(const char* format, ...) __attribute__((format(printf, 1, 2)));

// One line to the DSP monitor (0x472C to crDspMonProc), cut to 160
// characters, whatever the flags.
void crDspSendMonitorLine(const char* format, va_list args);
