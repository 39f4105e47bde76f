#pragma once
// The ftp, https and http volumes: the wrappers' side of the URL streams,
// with libcurl's failures written to the error output.

#include "oselwrapmount.h"

#include <cstdio>
#include <sys/stat.h>

FILE* oselwrapurl__fopen(const char* path, OselVolumeKind kind, const char* mode);
int oselwrapurl__fclose(const OselMountEntry& entry);
int oselwrapurl__stat(const char* path, OselVolumeKind kind, struct stat* buffer);
size_t oselwrapurl__fread(void* buffer, size_t size, size_t count, const OselMountEntry& entry);
size_t oselwrapurl__fwrite(const void* buffer, size_t size, size_t count, const OselMountEntry& entry);
int oselwrapurl__feof(const OselMountEntry& entry);
int oselwrapurl__ferror(const OselMountEntry& entry);
