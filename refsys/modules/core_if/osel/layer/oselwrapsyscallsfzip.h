#pragma once
// Fast zip: a batch that writes many files straight into one directory and
// packs them into one archive when the batch's handle is closed.
//   fopen(archive, "w-fastzip")   starts the batch; the result is its handle;
//   fopen("/zip" + archive + "/" + name, "w")  writes name into the directory;
//   fclose(handle)                packs the directory's files into the archive.
// One batch at a time per program.

#include "oselwrapsyscalls.h"

int oselwrapsyscallsfzip__Init();
FILE* oselwrapsyscallsfzip__fopen(OselWrapContext* context, const char* path, const char* mode);
int oselwrapsyscallsfzip__fclose(OselWrapContext* context, FILE* stream);
