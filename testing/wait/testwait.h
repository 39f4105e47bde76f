#pragma once

#include <functional>

// How long a test waits for what must come (a program's start, an answer)
// when no time of the system bounds it: enough for a loaded machine.
const int testwait__patienceMs = 30000;

// Asks check every pollMs until it holds, and once more after limitMs: a
// test waits for what must come, as long as a loaded machine needs, instead
// of settling for a fixed time.
bool testwait__until(const std::function<bool()>& check, int limitMs, int pollMs = 20);
