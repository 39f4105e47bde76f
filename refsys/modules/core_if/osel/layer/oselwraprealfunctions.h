#pragma once
// The system library's own file functions. The linker sends every call of
// fopen and the others to the layer's wrappers; code of the layer that must
// reach the file system directly (and code that may not be traced, like the
// trace file itself) calls these.

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

extern "C" {
FILE* __real_fopen(const char* path, const char* mode);
int __real_fclose(FILE* stream);
DIR* __real_opendir(const char* path);
int __real_closedir(DIR* dir);
int __real_stat(const char* path, struct stat* buffer);
size_t __real_fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t __real_fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
int __real_feof(FILE* stream);
int __real_ferror(FILE* stream);
}
