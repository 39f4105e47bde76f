#include "oselwrapsyscalls.h"

#include "oselwrapgzip.h"
#include "oselwrapmount.h"
#include "oselwraprealfunctions.h"
#include "oselwrapurl.h"
#include "oselwrapzip.h"

#include <cerrno>
#include <cstring>

namespace {

// Only these modes change the file, so only they pack or recompress on close.
bool isWritingMode(const char* mode) {
  return strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+');
}

bool findUrlStream(const void* stream, OselMountEntry* entry) {
  return oselwrapmount__find(stream, entry) && oselwrapvolume__isUrl(entry->kind);
}

}  // namespace

FILE* oselwrapsyscalls__fopen(OselWrapContext*, const char* path, const char* mode) {
  OselVolumeKind kind = oselwrapvolume__kind(path);
  switch (kind) {
    case oselVolumePlain: return __real_fopen(path, mode);
    case oselVolumeZip: return oselwrapzip__fopen(path, mode, isWritingMode(mode));
    case oselVolumeGzip: return oselwrapgzip__fopen(path, mode, isWritingMode(mode));
    default: return oselwrapurl__fopen(path, kind, mode);
  }
}

int oselwrapsyscalls__fclose(OselWrapContext*, FILE* stream) {
  OselMountEntry entry;
  if (!oselwrapmount__find(stream, &entry)) return __real_fclose(stream);
  switch (entry.kind) {
    case oselVolumeZip: return oselwrapzip__fclose(entry);
    case oselVolumeGzip: return oselwrapgzip__fclose(entry);
    default: return oselwrapurl__fclose(entry);
  }
}

DIR* oselwrapsyscalls__opendir(OselWrapContext*, const char* path) {
  OselVolumeKind kind = oselwrapvolume__kind(path);
  if (kind == oselVolumeZip) return oselwrapzip__opendir(path);
  if (oselwrapvolume__isUrl(kind)) {
    errno = ENOTSUP;
    return nullptr;
  }
  return __real_opendir(path);
}

int oselwrapsyscalls__closedir(OselWrapContext*, DIR* dir) {
  OselMountEntry entry;
  if (oselwrapmount__find(dir, &entry) && entry.kind == oselVolumeZip) return oselwrapzip__closedir(entry);
  return __real_closedir(dir);
}

int oselwrapsyscalls__stat(OselWrapContext*, const char* path, struct stat* buffer) {
  OselVolumeKind kind = oselwrapvolume__kind(path);
  if (kind == oselVolumePlain) return __real_stat(path, buffer);
  if (oselwrapvolume__isUrl(kind)) return oselwrapurl__stat(path, kind, buffer);
  return __real_stat(oselwrapvolume__withoutPrefix(path, kind).c_str(), buffer);
}

size_t oselwrapsyscalls__fread(OselWrapContext*, void* buffer, size_t size, size_t count, FILE* stream) {
  OselMountEntry entry;
  if (findUrlStream(stream, &entry)) return oselwrapurl__fread(buffer, size, count, entry);
  return __real_fread(buffer, size, count, stream);
}

size_t oselwrapsyscalls__fwrite(OselWrapContext*, const void* buffer, size_t size, size_t count,
                                FILE* stream) {
  OselMountEntry entry;
  if (findUrlStream(stream, &entry)) return oselwrapurl__fwrite(buffer, size, count, entry);
  return __real_fwrite(buffer, size, count, stream);
}

int oselwrapsyscalls__feof(OselWrapContext*, FILE* stream) {
  OselMountEntry entry;
  if (findUrlStream(stream, &entry)) return oselwrapurl__feof(entry);
  return __real_feof(stream);
}

int oselwrapsyscalls__ferror(OselWrapContext*, FILE* stream) {
  OselMountEntry entry;
  if (findUrlStream(stream, &entry)) return oselwrapurl__ferror(entry);
  return __real_ferror(stream);
}
