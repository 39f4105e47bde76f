#pragma once
// Memory and file-system figures.

#include <cstdint>

// Total and free memory as sysinfo reports them (its memory units), and
// total − free; sysinfo's result.
int osel_getMemoryInformation(unsigned long* total, unsigned long* free, unsigned long* used);
// For the file system holding path: block size × blocks, block size × free
// blocks, block size; -1 when statvfs fails, else 0.
int osel_getFilesystemInformation(const char* path, uint64_t* totalBytes, uint64_t* freeBytes, uint32_t* blockSize);
