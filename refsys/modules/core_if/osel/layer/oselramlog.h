#pragma once
// Lines the layer writes straight to the ramlog. The ramlog belongs to the OS
// facade, which sits above these modules: it installs its ramlog writer here
// when it initialises. Until then the lines are dropped.

using OselRamlogWriteFn = int (*)(const char* text);

void oselramlog__setWriter(OselRamlogWriteFn writer);

// Formats into 256 bytes (longer lines are cut) and hands the text over.
void oselramlog__printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
