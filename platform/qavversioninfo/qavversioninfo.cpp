// Stand-in for machines without the board's library: fixed texts that say
// so, so that the version lines still appear.

#include "qavversioninfo.h"

#include <cerrno>
#include <cstdio>

namespace {

int fill(char* buffer, size_t size, const char* text) {
  if (buffer == nullptr || size == 0) return EINVAL;
  const int length = snprintf(buffer, size, "%s", text);
  if (length < 0 || static_cast<size_t>(length) >= size) {
    buffer[0] = '\0';
    return ERANGE;
  }
  return 0;
}

}  // namespace

int qav_get_dt_version(char* buffer, size_t size) { return fill(buffer, size, "none"); }

int qav_get_bdk_version(char* buffer, size_t size) { return fill(buffer, size, "none"); }

int qav_get_compilation_host_sysroot_version(const char* program, char* buffer, size_t size) {
  if (program == nullptr) return EINVAL;
  return fill(buffer, size, "host build");
}

int qav_get_target_sysroot_version(char* buffer, size_t size) { return fill(buffer, size, "host system"); }
