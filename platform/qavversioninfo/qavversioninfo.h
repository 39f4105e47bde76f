#pragma once
// Version texts of the platform: each query fills buffer (size bytes) with a
// zero-terminated text and answers 0, or an error number.

#include <cstddef>

extern "C" {
int qav_get_dt_version(char* buffer, size_t size);
int qav_get_bdk_version(char* buffer, size_t size);
int qav_get_compilation_host_sysroot_version(const char* program, char* buffer, size_t size);
int qav_get_target_sysroot_version(char* buffer, size_t size);
}
