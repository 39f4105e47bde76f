#pragma once
// The program's identity: its name ("brol", "ralo" or "fenx"), set once by
// main before the layer's modules initialise (empty until then), its mode
// and its code addresses.

#include <cstdint>

const char* osLibApplicationName();
void osel_setApplicationName(const char* name);
// The same name.
const char* osel64bit__printf();

// 1: the programs run in user mode.
int osLibUserMode();

// The code addresses as the OS facade gives them for the program name,
// asked again at every call until all three are non-zero, then cached.
void osLibApplicationInfo(uint32_t* entry, uint32_t* codeStart, uint32_t* codeEnd);

// The facade above the layer installs its query here; without it the
// addresses are 0.
using OselApplicationInfoFn = void (*)(const char* name, uint32_t* entry, uint32_t* codeStart, uint32_t* codeEnd);
void oselappname__setApplicationInfoQuery(OselApplicationInfoFn query);
