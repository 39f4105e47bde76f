#pragma once
// The query: the tool's kernel process asks the server for its statistics
// and assembles the status blocks from the answer chunks (signal 221).

#include "ruvostatargs.h"

#include <cstdint>

// One answer signal of size bytes; true when the receive loop ends (the
// end block was printed, or the end of text arrived).
bool ruvostatquery__signal(const uint8_t* signal, uint32_t size, const RuvoStatArgsS& args);

// Opens "ruvoStat", sends the memory-overview and the statistics requests,
// receives until the end and closes. The result of the close; 1 when the
// server could not be reached or stopped answering.
int ruvostat__(const RuvoStatArgsS& args);

// The whole program after its real-time set-up.
int ruvostat__main(int argc, const char* const* argv);
