#pragma once
// The zip volume: "/zip" + archive path ending in ".zip" + "/" + path inside
// it. The archive is unpacked into a mount directory of its own on open and,
// when the stream writes, packed again on close.

#include "oselwrapmount.h"

#include <cstdio>
#include <dirent.h>
#include <string>

FILE* oselwrapzip__fopen(const char* path, const char* mode, bool writing);
int oselwrapzip__fclose(const OselMountEntry& entry);

// Lists the archive named by the path (without "/zip") as a directory.
DIR* oselwrapzip__opendir(const char* path);
int oselwrapzip__closedir(const OselMountEntry& entry);
