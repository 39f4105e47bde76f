#pragma once

#include <functional>

// Asks check every pollMs until it holds, and once more after limitMs: a
// test waits for what must come, as long as a loaded machine needs, instead
// of settling for a fixed time.
bool testwait__until(const std::function<bool()>& check, int limitMs, int pollMs = 20);
