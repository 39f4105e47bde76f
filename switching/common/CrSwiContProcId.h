#pragma once
// The process id of brol's switching process crSwiContProc, set when the
// program creates the thread (0 until then, and in a program without it).
// Lower libraries name it as the owner of events for the switching core.

#include <cstdint>

extern std::uint32_t crSwiContProc_;
