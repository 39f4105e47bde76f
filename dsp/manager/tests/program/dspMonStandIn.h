#pragma once
// The DSP monitor's place in the DSP manager's test program: a thread that
// the program creates as the monitor (crDspMonProc_ names it). It passes
// every answer it gets on to the exchange's "crDspMonProc", where the
// tests read them, and reads the resource objects of a resource list
// through their addresses, as the monitor does, also late in the
// program's stop.

#include <cstdint>

namespace dspMonStandIn {

// From a test: a resource list 0x4726 from byte 4 on.
const uint32_t readResourcesSig = 0x7F32;
// To the test: per address "dsp.kind.active.inUse " from byte 4, ended by a 0.
const uint32_t resourcesReadSig = 0x7F33;
// From a test: a resource list 0x4726 from byte 4 on, to be read once the
// program's stop has ended the DSP manager's thread; the stand-in sends it
// back, then receives nothing more, and after the manager's end prints
// "read after crDspManProc ended: " and what it read as above.
const uint32_t readResourcesAtEndSig = 0x7F34;

void create();

}  // namespace dspMonStandIn
