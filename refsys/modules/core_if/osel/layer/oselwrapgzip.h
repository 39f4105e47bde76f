#pragma once
// The gzip volume: "/gzip" + path of a gzip file, decompressed into a
// temporary file on open and, when the stream writes, compressed back on close.

#include "oselwrapmount.h"

#include <cstdio>

FILE* oselwrapgzip__fopen(const char* path, const char* mode, bool writing);
int oselwrapgzip__fclose(const OselMountEntry& entry);
