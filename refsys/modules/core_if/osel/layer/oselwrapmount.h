#pragma once
// The mount table of the file wrappers: one entry per open volume stream.
// Every search, allocation and release runs under the table's mutex.

#include "oselwrapvolume.h"

#include <string>

constexpr unsigned oselMountEntries = 100;
constexpr unsigned oselMountNoEntry = 255;

struct OselMountEntry {
  void* stream;  // system stream, directory stream or URL stream
  unsigned index;
  OselVolumeKind kind;
  unsigned char writing;
  unsigned char append;
  std::string archive;         // path without the volume prefix
  std::string localPath;       // mount directory or temporary file
  std::string remoteBaseName;  // URL streams
};

int oselwrapsyscalls__Init();

enum class OselMountTake { taken, busy, full };

// Takes the lowest free entry for the archive, unless another entry has the
// same archive open for writing. Answers the index or oselMountNoEntry.
OselMountTake oselwrapmount__take(OselVolumeKind kind, const std::string& archive,
                                  bool writing, unsigned* index);

// Takes a further free entry for the same archive; the abandoned one stays
// taken for good, no longer naming the archive (it holds no open stream).
unsigned oselwrapmount__takeFurther(unsigned abandoned);

void oselwrapmount__fill(unsigned index, void* stream, const std::string& localPath,
                         const std::string& remoteBaseName, bool append);

// Copy of the entry of the stream; false when it is not in the table.
bool oselwrapmount__find(const void* stream, OselMountEntry* entry);

// Every further write of the URL stream appends to the remote file.
void oselwrapmount__setAppend(unsigned index);

// False when the index was not taken.
bool oselwrapmount__release(unsigned index);

// "/run/ziptmp/zipmount" + program name + index.
std::string oselwrapmount__mountDirectory(unsigned index);

// "/run/ziptmp/" + program name + index + "_" + the archive's last
// component, after the first ".gz" of the archive path is removed.
std::string oselwrapmount__gzipTemporaryFile(unsigned index, const std::string& archive);
