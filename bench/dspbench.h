#pragma once
// The DSP request benchmark: the host sends "go" with a count to the
// program's measuring thread, which answers with one text line of medians.

#include <cstdint>

namespace dspBench {

// From the host to "dspBenchProc": the number of rounds at 4.
const uint32_t goSig = 0x7F40;
// To the host: the result line from byte 4, ended by a 0.
const uint32_t resultSig = 0x7F41;
// Between "dspBenchProc" and "dspEchoProc", as long as a DSP request.
const uint32_t echoSig = 0x7F42;

}  // namespace dspBench
