#pragma once
// The file wrappers: the linker puts them in place of the system library's
// fopen, fclose, opendir, closedir, stat, fread, fwrite, feof and ferror in
// every target that links this library (see CMakeLists.txt), so that file
// names that begin with a volume prefix ("/zip", "/gzip", "/ftp", "/https",
// "/http") reach their volume.

#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

// Called once by main before any thread runs: the mount table's mutex, then
// the fast-zip state.
void oselwrap_doStaticInitialisaion();

extern "C" {
FILE* __wrap_fopen(const char* path, const char* mode);
int __wrap_fclose(FILE* stream);
DIR* __wrap_opendir(const char* path);
int __wrap_closedir(DIR* dir);
int __wrap_stat(const char* path, struct stat* buffer);
size_t __wrap_fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t __wrap_fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
int __wrap_feof(FILE* stream);
int __wrap_ferror(FILE* stream);

// The names that large-file and fortified builds call instead.
FILE* __wrap_fopen64(const char* path, const char* mode);
int __wrap_stat64(const char* path, struct stat64* buffer);
size_t __wrap___fread_chk(void* buffer, size_t bufferSize, size_t size, size_t count, FILE* stream);
}
