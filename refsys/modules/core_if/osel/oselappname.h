#pragma once
// The program's name ("brol", "ralo" or "fenx"), set once by main before the
// layer's modules initialise; empty until then.

const char* osLibApplicationName();
void osel_setApplicationName(const char* name);
