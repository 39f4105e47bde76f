#include "oselwrap.h"

#include "oselwrapmount.h"
#include "oselwrapsyscalls.h"
#include "oselwrapsyscallsfzip.h"
#include "oseltrace.h"
#include "oselwrapvolume.h"

#include <cerrno>
#include <cstdint>

extern "C" void __chk_fail() __attribute__((noreturn));

void oselwrap_doStaticInitialisaion() {
  oselwrapsyscalls__Init();
  oselwrapsyscallsfzip__Init();
}

FILE* __wrap_fopen(const char* path, const char* mode) {
  if (!mode) {
    errno = EINVAL;
    return nullptr;
  }
  if (!path) {
    errno = ENOENT;
    return nullptr;
  }
  OselWrapContext context{0};
  FILE* stream = oselwrapsyscallsfzip__fopen(&context, path, mode);
  if (!context.handled) stream = oselwrapsyscalls__fopen(&context, path, mode);
  oselTrace__Printf("oselwrap", __LINE__, "# fopen  0x%016lX %-10s %s", reinterpret_cast<unsigned long>(stream),
                    mode, oselwrapvolume__masked(path).c_str());
  return stream;
}

int __wrap_fclose(FILE* stream) {
  if (!stream) {
    errno = EBADF;
    return -1;
  }
  OselWrapContext context{0};
  int result = oselwrapsyscallsfzip__fclose(&context, stream);
  if (!context.handled) result = oselwrapsyscalls__fclose(&context, stream);
  oselTrace__Printf("oselwrap", __LINE__, "# fclose 0x%016lX", reinterpret_cast<unsigned long>(stream));
  return result;
}

DIR* __wrap_opendir(const char* path) {
  OselWrapContext context{0};
  return oselwrapsyscalls__opendir(&context, path);
}

int __wrap_closedir(DIR* dir) {
  OselWrapContext context{0};
  return oselwrapsyscalls__closedir(&context, dir);
}

int __wrap_stat(const char* path, struct stat* buffer) {
  OselWrapContext context{0};
  return oselwrapsyscalls__stat(&context, path, buffer);
}

size_t __wrap_fread(void* buffer, size_t size, size_t count, FILE* stream) {
  OselWrapContext context{0};
  return oselwrapsyscalls__fread(&context, buffer, size, count, stream);
}

size_t __wrap_fwrite(const void* buffer, size_t size, size_t count, FILE* stream) {
  OselWrapContext context{0};
  return oselwrapsyscalls__fwrite(&context, buffer, size, count, stream);
}

int __wrap_feof(FILE* stream) {
  OselWrapContext context{0};
  return oselwrapsyscalls__feof(&context, stream);
}

int __wrap_ferror(FILE* stream) {
  OselWrapContext context{0};
  return oselwrapsyscalls__ferror(&context, stream);
}

FILE* __wrap_fopen64(const char* path, const char* mode) { return __wrap_fopen(path, mode); }

// struct stat64 and struct stat are the same on 64-bit Linux.
static_assert(sizeof(struct stat64) == sizeof(struct stat), "stat64 differs from stat");

int __wrap_stat64(const char* path, struct stat64* buffer) {
  return __wrap_stat(path, reinterpret_cast<struct stat*>(buffer));
}

// The checks of the system library's own checked fread.
size_t __wrap___fread_chk(void* buffer, size_t bufferSize, size_t size, size_t count, FILE* stream) {
  if (size != 0 && count > SIZE_MAX / size) __chk_fail();
  if (size * count > bufferSize) __chk_fail();
  return __wrap_fread(buffer, size, count, stream);
}
