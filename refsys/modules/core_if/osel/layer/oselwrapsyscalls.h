#pragma once
// The generic layer of the file wrappers: volume paths go to their volume,
// streams of the mount table to the volume that opened them, everything
// else to the system library unchanged.

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

// One per wrapper call: the fast-zip layer sets handled when it took the
// call, and the generic layer runs only while it is 0.
struct OselWrapContext {
  int handled;
};

FILE* oselwrapsyscalls__fopen(OselWrapContext* context, const char* path, const char* mode);
int oselwrapsyscalls__fclose(OselWrapContext* context, FILE* stream);
DIR* oselwrapsyscalls__opendir(OselWrapContext* context, const char* path);
int oselwrapsyscalls__closedir(OselWrapContext* context, DIR* dir);
int oselwrapsyscalls__stat(OselWrapContext* context, const char* path, struct stat* buffer);
size_t oselwrapsyscalls__fread(OselWrapContext* context, void* buffer, size_t size, size_t count,
                               FILE* stream);
size_t oselwrapsyscalls__fwrite(OselWrapContext* context, const void* buffer, size_t size,
                                size_t count, FILE* stream);
int oselwrapsyscalls__feof(OselWrapContext* context, FILE* stream);
int oselwrapsyscalls__ferror(OselWrapContext* context, FILE* stream);
