#pragma once
// The connection trace switch. The connection objects own it
// (CrConConnectionC::tracingEnabled / setTracing read and set this flag);
// it lives here so that the paths below them read the same switch.

#include <atomic>

extern std::atomic<bool> crConConnectionTracingEnabled;
