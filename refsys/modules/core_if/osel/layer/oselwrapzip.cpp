#include "oselwrapzip.h"

#include "oselcommand.h"
#include "oselerroroutput.h"
#include "oselramlog.h"
#include "oselwraprealfunctions.h"
#include "oselwrapvolume.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct MountMessages {
  const char* cannotCreate;
  const char* allocatedTwice;
};

const MountMessages fileMessages{
    "[FOPEN_WRAPPER]: ERROR: Can not create zip mount directory %s or it already exists, errno=%d\n",
    "[FOPEN_WRAPPER]: ERROR: mounted zip directory %s is marked as used, but same directory index %d "
    "allocated twice! (errno=%d)\n"};
const MountMessages directoryMessages{
    "[FOPEN_WRAPPER]: ERROR: Can not create ZIP directory %s or it already exists, errno=%d\n",
    "[FOPEN_WRAPPER]: ERROR: mounted zip directory %s is marked as used, but same directory index %d "
    "allocated twice!\n"};

int removeDirectory(const std::string& directory) {
  return oselcommand__run({"rm", "-r", "-f", "--", directory});
}

// unzip reads the archive through standard input, so it never takes the
// archive's name for a wildcard pattern.
int unpack(const std::string& archive, const std::string& mountDirectory) {
  OselCommandIo io;
  io.inputFile = archive.c_str();
  return oselcommand__run({"unzip", "-q", "/dev/stdin", "-d", mountDirectory}, io);
}

bool unpacked(int status) { return status == 0 || status == 1; }  // 1: warnings only

// A name from an earlier run where the mount directory belongs. True when it
// is gone, so that the same index can be tried again.
bool removeLeftover(const std::string& directory) {
  struct stat status;
  if (lstat(directory.c_str(), &status) != 0) return false;
  if (S_ISREG(status.st_mode)) {
    if (unlink(directory.c_str()) == 0) return true;
    oselerror__printf("[FOPEN_WRAPPER]: ERROR: unable to delete file %s, errno=%d\n",
                      directory.c_str(), errno);
    return false;
  }
  if (!S_ISDIR(status.st_mode)) return false;
  DIR* dir = __real_opendir(directory.c_str());
  int count = 0;
  while (dir && count < 3 && readdir(dir)) ++count;
  if (!dir || __real_closedir(dir) != 0) {
    oselerror__printf("[FOPEN_WRAPPER]: ERROR: unable to close zip directory %s, errno=%d\n",
                      directory.c_str(), errno);
    return false;
  }
  if (count > 2) {
    oselerror__printf("[FOPEN_WRAPPER]: ERROR: unable to delete zip directory %s, it contains files!!\n",
                      directory.c_str());
    return false;
  }
  if (rmdir(directory.c_str()) == 0) return true;
  oselerror__printf("[FOPEN_WRAPPER]: ERROR: unable to delete zip directory %s!!\n", directory.c_str());
  return false;
}

// Makes the mount directory of the entry, moving on to further entries where
// leftovers are in the way; an entry given up stays taken, so later opens do
// not meet its leftovers again. Answers the entry used, or oselMountNoEntry.
unsigned makeMountDirectory(unsigned index, const MountMessages& messages) {
  while (index != oselMountNoEntry) {
    std::string directory = oselwrapmount__mountDirectory(index);
    if (mkdir(directory.c_str(), 0700) == 0) break;
    int error = errno;
    oselerror__printf(messages.cannotCreate, directory.c_str(), error);
    if (error == EEXIST && removeLeftover(directory)) continue;
    if (error != EEXIST) oselerror__printf(messages.allocatedTwice, directory.c_str(), index, error);
    index = oselwrapmount__takeFurther(index);
  }
  if (index == oselMountNoEntry) {
    oselerror__printf("[FOPEN_WRAPPER]: ERROR: Invalid mount index %d for ZIP volume\n", index);
    errno = EMFILE;
  }
  return index;
}

bool isBelow(const char* path, const char* root) {
  size_t length = strlen(root);
  return strncmp(path, root, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

// True when no link on the way from the mount directory to the inner path
// leads out of the mount directory (an archive can bring links along).
bool staysInside(const std::string& mountDirectory, const std::string& inner) {
  char root[PATH_MAX];
  if (!realpath(mountDirectory.c_str(), root)) return false;
  std::string path = mountDirectory;
  std::string::size_type start = 0;
  while (start < inner.size()) {
    std::string::size_type end = inner.find('/', start);
    if (end == std::string::npos) end = inner.size();
    if (end > start) {
      path += "/" + inner.substr(start, end - start);
      struct stat status;
      if (lstat(path.c_str(), &status) != 0) return errno == ENOENT;
      char target[PATH_MAX];
      if (S_ISLNK(status.st_mode) && (!realpath(path.c_str(), target) || !isBelow(target, root))) {
        return false;
      }
    }
    start = end + 1;
  }
  return true;
}

FILE* openInMount(const std::string& mountDirectory, const std::string& archive, bool archiveIsFile,
                  const std::string& inner, const char* mode, bool writing) {
  // The unpacking tool's failure is ignored, except that an archive that did
  // not unpack whole is never packed over.
  if (archiveIsFile && !unpacked(unpack(archive, mountDirectory)) && writing) {
    errno = EIO;
    return nullptr;
  }
  if (!staysInside(mountDirectory, inner)) {
    errno = EACCES;
    return nullptr;
  }
  std::string file = mountDirectory + inner;
  std::string parent = file.substr(0, file.rfind('/'));
  if (parent != mountDirectory) oselcommand__run({"mkdir", "-p", "--", parent});
  return __real_fopen(file.c_str(), mode);
}

bool needsArchive(const char* mode) {
  return mode[0] == 'r' || (mode[0] == 'a' && strchr(mode, '+'));
}

// Undoes a failed open, keeping its errno.
void abandonMount(unsigned index, const char* directoryMessage, const char* indexMessage) {
  int error = errno;
  std::string directory = oselwrapmount__mountDirectory(index);
  int status = removeDirectory(directory);
  if (status != 0 && directoryMessage) oselerror__printf(directoryMessage, directory.c_str(), status);
  if (!oselwrapmount__release(index) && indexMessage) oselerror__printf(indexMessage, index);
  errno = error;
}

}  // namespace

FILE* oselwrapzip__fopen(const char* path, const char* mode, bool writing) {
  std::string name = oselwrapvolume__withoutPrefix(path, oselVolumeZip);
  std::string::size_type zip = name.find(".zip/");
  if (zip == std::string::npos) {
    oselramlog__printf("oselwrapsyscalls(%i) fopen with wrong filename %s\n", 242, path);
    errno = EINVAL;
    return nullptr;
  }
  std::string archive = oselwrapvolume__absolute(name.substr(0, zip + 4));
  std::string inner = name.substr(zip + 4);
  if (oselwrapvolume__hasParentComponent(inner)) {
    errno = EACCES;
    return nullptr;
  }
  struct stat archiveStatus;
  bool archiveExists = __real_stat(archive.c_str(), &archiveStatus) == 0;
  if (!archiveExists && needsArchive(mode)) return nullptr;

  unsigned index;
  if (oselwrapmount__take(oselVolumeZip, archive, writing, &index) == OselMountTake::busy) {
    errno = EBUSY;
    return nullptr;
  }
  index = makeMountDirectory(index, fileMessages);
  if (index == oselMountNoEntry) return nullptr;

  std::string mountDirectory = oselwrapmount__mountDirectory(index);
  bool archiveIsFile = archiveExists && S_ISREG(archiveStatus.st_mode);
  FILE* stream = openInMount(mountDirectory, archive, archiveIsFile, inner, mode, writing);
  if (!stream) {
    abandonMount(index,
                 "[FOPEN_WRAPPER (ZIP)]: ERROR: Could not release ZIP Volume directory %s, status=%d\n",
                 "[FOPEN_WRAPPER (ZIP)]: ERROR: Could not release ZIP mount index, index=%d\n");
    return nullptr;
  }
  oselwrapmount__fill(index, stream, mountDirectory, "", false);
  return stream;
}

int oselwrapzip__fclose(const OselMountEntry& entry) {
  int result = __real_fclose(static_cast<FILE*>(entry.stream));
  if (entry.writing) {
    OselCommandIo io;
    io.workDirectory = entry.localPath.c_str();
    // -y keeps links as links: packing never reads a file a link points at.
    int status = oselcommand__run({"zip", "-q", "-r", "-y", entry.archive, "."}, io);
    if (status != 0) {
      oselerror__printf("[FCLOSE_WRAPPER]: ERROR: Could not create ZIP archive %s, status=%d\n",
                        entry.archive.c_str(), status);
    }
  }
  int status = removeDirectory(entry.localPath);
  if (status != 0) {
    oselerror__printf("[FCLOSE_WRAPPER]: ERROR: Could not release ZIP Volume directory %s, status=%d\n",
                      entry.localPath.c_str(), status);
  }
  if (!oselwrapmount__release(entry.index)) {
    oselerror__printf("[FCLOSE_WRAPPER]: ERROR: Could not release ZIP mount index, index=%d\n",
                      entry.index);
  }
  return result;
}

DIR* oselwrapzip__opendir(const char* path) {
  std::string archive = oselwrapvolume__absolute(oselwrapvolume__withoutPrefix(path, oselVolumeZip));
  unsigned index;
  if (oselwrapmount__take(oselVolumeZip, archive, false, &index) == OselMountTake::busy) {
    errno = EBUSY;
    return nullptr;
  }
  index = makeMountDirectory(index, directoryMessages);
  if (index == oselMountNoEntry) return nullptr;

  std::string mountDirectory = oselwrapmount__mountDirectory(index);
  DIR* dir = nullptr;
  if (unpacked(unpack(archive, mountDirectory))) {
    dir = __real_opendir(mountDirectory.c_str());
  } else {
    oselerror__printf("[FOPEN_WRAPPER]: ERROR: unable to unzip %s to %s!\n", archive.c_str(),
                      mountDirectory.c_str());
    errno = ENOENT;
  }
  if (!dir) {
    abandonMount(index, "[FOPEN_WRAPPER]: ERROR: unable to delete zip directory %s!!\n", nullptr);
    return nullptr;
  }
  oselwrapmount__fill(index, dir, mountDirectory, "", false);
  return dir;
}

int oselwrapzip__closedir(const OselMountEntry& entry) {
  int result = __real_closedir(static_cast<DIR*>(entry.stream));
  bool removed = removeDirectory(entry.localPath) == 0;
  if (!oselwrapmount__release(entry.index) || !removed) {
    oselerror__printf("[FCLOSE_WRAPPER]: ERROR: Could not release ZIP Volume index=%d\n", entry.index);
  }
  return result;
}
