#include "oselwrapmount.h"

#include "oselappname.h"
#include "oselmutex.h"
#include "runSettings.h"

#include <pthread.h>

namespace {

// Plain storage, usable before static constructors: the wrappers may be
// called by any code of the program, from its first instruction on.
struct MountEntry {
  void* stream;
  OselVolumeKind kind;
  bool inUse;
  bool filled;
  bool writing;
  bool append;
  std::string* archive;
  std::string* localPath;
  std::string* remoteBaseName;
};

MountEntry mountEntries[oselMountEntries];
pthread_mutex_t tableMutex = PTHREAD_MUTEX_INITIALIZER;

class TableLock {
 public:
  TableLock() { pthread_mutex_lock(&tableMutex); }
  ~TableLock() { pthread_mutex_unlock(&tableMutex); }
};

unsigned takeFree(OselVolumeKind kind, const std::string& archive, bool writing) {
  for (unsigned index = 0; index < oselMountEntries; ++index) {
    MountEntry& entry = mountEntries[index];
    if (entry.inUse) continue;
    entry = MountEntry{nullptr, kind, true, false, writing, false, new std::string(archive),
                  new std::string, new std::string};
    return index;
  }
  return oselMountNoEntry;
}

std::string text(const std::string* value) { return value ? *value : std::string(); }

}  // namespace

int oselwrapsyscalls__Init() { return oselmutex__initRecursivePi(&tableMutex); }

OselMountTake oselwrapmount__take(OselVolumeKind kind, const std::string& archive, bool writing,
                                  unsigned* index) {
  TableLock lock;
  *index = oselMountNoEntry;
  for (const MountEntry& entry : mountEntries) {
    if (entry.inUse && entry.writing && entry.archive && *entry.archive == archive) {
      return OselMountTake::busy;
    }
  }
  *index = takeFree(kind, archive, writing);
  return *index == oselMountNoEntry ? OselMountTake::full : OselMountTake::taken;
}

unsigned oselwrapmount__takeFurther(unsigned abandoned) {
  TableLock lock;
  if (abandoned >= oselMountEntries) return oselMountNoEntry;
  MountEntry& old = mountEntries[abandoned];
  const unsigned index = takeFree(old.kind, text(old.archive), old.writing);
  old.writing = false;
  old.archive->clear();
  return index;
}

void oselwrapmount__fill(unsigned index, void* stream, const std::string& localPath,
                         const std::string& remoteBaseName, bool append) {
  TableLock lock;
  MountEntry& entry = mountEntries[index];
  entry.stream = stream;
  entry.filled = true;
  *entry.localPath = localPath;
  *entry.remoteBaseName = remoteBaseName;
  entry.append = append;
}

bool oselwrapmount__find(const void* stream, OselMountEntry* found) {
  if (!stream) return false;
  TableLock lock;
  for (unsigned index = 0; index < oselMountEntries; ++index) {
    const MountEntry& entry = mountEntries[index];
    if (!entry.inUse || !entry.filled || entry.stream != stream) continue;
    *found = OselMountEntry{entry.stream, index, entry.kind, entry.writing, entry.append,
                            text(entry.archive), text(entry.localPath),
                            text(entry.remoteBaseName)};
    return true;
  }
  return false;
}

void oselwrapmount__setAppend(unsigned index) {
  TableLock lock;
  if (index < oselMountEntries) mountEntries[index].append = true;
}

bool oselwrapmount__release(unsigned index) {
  TableLock lock;
  if (index >= oselMountEntries || !mountEntries[index].inUse) return false;
  MountEntry& entry = mountEntries[index];
  delete entry.archive;
  delete entry.localPath;
  delete entry.remoteBaseName;
  entry = MountEntry{};
  return true;
}

std::string oselwrapmount__mountDirectory(unsigned index) {
  return runsettings__productPath("/run/ziptmp/zipmount") + osLibApplicationName() +
         std::to_string(index);
}

std::string oselwrapmount__gzipTemporaryFile(unsigned index, const std::string& archive) {
  std::string path = archive;
  std::string::size_type gz = path.find(".gz");
  if (gz != std::string::npos) path.erase(gz, 3);
  return runsettings__productPath("/run/ziptmp/") + osLibApplicationName() +
         std::to_string(index) + "_" + oselwrapvolume__lastComponent(path);
}
