#pragma once
// How a test steers the test program's stand-in DSP manager, and the
// settings that the stand-in takes (or, in the program with brol's DSP
// manager, "brolTestCtlProc").

#include <cstdint>

namespace brolTest {

// 12 bytes: action at 4, mode at 8 (host order), from the test to
// "crDspManProc".
const uint32_t dspModeSig = 0x7F10;

// 8 bytes: the switch manager's and the connection managers' tracing
// switches at 4 (host order, bit 0 on; bit 1 the endpoints' tracing),
// from the test to "crDspManProc", which prints "tracing N" when it is set
// (no switch monitor sets it in the test program).
const uint32_t tracingSig = 0x7F11;
// With this bit the endpoints' tracing is on as well.
const uint32_t endpointTracing = 2;

// From the test to "crDspManProc": a settings line of the fake endpoints
// (fakeace__command) from byte 4, as long as the signal.
const uint32_t fakeAceSig = 0x7F12;

// 8 bytes, a setting: the number of H8M slots the program is to hold at 4
// (host order); it takes or gives back slots until it holds that many or
// none is left, then answers the sender with the same signal carrying the
// H8M administrator's count of slots in use at 4.
const uint32_t h8mSig = 0x7F13;

// To "brolTestCtlProc" of the program with brol's DSP manager, while the
// switching process has nothing to do: one in-band function of a real
// endpoint, the line "<port> <channel> <call> [number]" from byte 4; the
// program prints "acecall <call> ok=<0|1> error=<n> portType=<n>
// write=<h/s> ownWrite=<h/s> ownRead=<h/s> rxTaken=<0|1> txTaken=<0|1>"
// (a slot "-" when undefined).
const uint32_t aceCallSig = 0x7F14;

// To "brolTestCtlProc" of the program with brol's DSP manager, the name of
// a process from byte 4, which sends it back once set: the manager holds
// the next DSP registration it gets (and prints "registration held") until
// that process's thread has ended, then serves it (and prints
// "registration served, <name> ended"). For crSwiContProc and
// crAllMainProc it fills the part of the ended thread's stack that the
// process used before it serves, and prints "<name>'s stack: <n> bytes
// written", n those that serving the registration changed.
const uint32_t holdRegistrationSig = 0x7F15;

enum DspModeEnu : uint32_t {
  dspAnswerOk = 0,
  dspAnswerFailed = 1,
  dspWithhold = 2,
  // Not answered now; its answer comes just before the next one.
  dspAnswerLate = 3,
};

}  // namespace brolTest
