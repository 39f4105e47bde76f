#include "oselsysinfo.h"

#include <sys/statvfs.h>
#include <sys/sysinfo.h>

int osel_getMemoryInformation(unsigned long* total, unsigned long* free, unsigned long* used) {
  struct sysinfo info {};
  const int result = sysinfo(&info);
  *total = info.totalram;
  *free = info.freeram;
  *used = info.totalram - info.freeram;
  return result;
}

int osel_getFilesystemInformation(const char* path, uint64_t* totalBytes, uint64_t* freeBytes, uint32_t* blockSize) {
  struct statvfs info {};
  if (statvfs(path, &info) != 0) return -1;
  *blockSize = static_cast<uint32_t>(info.f_bsize);
  *totalBytes = static_cast<uint64_t>(info.f_bsize) * info.f_blocks;
  *freeBytes = static_cast<uint64_t>(info.f_bsize) * info.f_bfree;
  return 0;
}
