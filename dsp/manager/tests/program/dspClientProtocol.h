#pragma once
// How a test drives the DSP client thread "dspClientProc" of the DSP
// manager's test program: a line of text naming a client operation and its
// arguments, answered by a line "ok" or "fail" with the state of the
// operation's resource id (ids 0 to 15 live in the thread). The word
// "caller" in place of a number is the caller's process id as this program
// knows it.

#include <cstdint>

namespace dspClient {

// From byte 4, as long as the signal: the line.
const uint32_t callSig = 0x7F30;
// To the caller: the answer line from byte 4, ended by a 0.
const uint32_t answerSig = 0x7F31;

}  // namespace dspClient
