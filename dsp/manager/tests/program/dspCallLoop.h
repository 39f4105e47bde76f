#pragma once
// The loop of a test program's call thread (dspClientProtocol.h): each
// call line goes to the handler with its sender, whose answer line goes
// back to the sender; the loop ends on the shutdown signal.

#include <functional>
#include <string>

void dspCallLoop(std::function<std::string(std::string const& line, unsigned from)> const& handler);
