#include "oselwrapsyscallsfzip.h"

#include "oselcommand.h"
#include "oselmutex.h"
#include "oselramlog.h"
#include "oselwraprealfunctions.h"
#include "oselwrapvolume.h"
#include "runSettings.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

enum Emptiness { unreadable = -1, notEmpty = 0, empty = 1 };

// Plain storage, usable before static constructors (as the mount table).
struct Batch {
  FILE* lockFile;           // the batch's handle
  std::string* archive;     // "/zip" + archive path
  std::string* directory;   // "/zip" + directory of the archive, with its last '/'
  unsigned files;
  Emptiness emptiness;
  FILE* innerFile;
};

Batch batch;
pthread_mutex_t batchMutex = PTHREAD_MUTEX_INITIALIZER;

class BatchLock {
 public:
  BatchLock() {
    int result = pthread_mutex_lock(&batchMutex);
    if (result != 0) {
      oselramlog__printf("fastZip: [ERROR] pthread_mutex_lock(&(fastZipFileDataMutex)) failure: %d\n", result);
    }
  }
  ~BatchLock() {
    int result = pthread_mutex_unlock(&batchMutex);
    if (result != 0) {
      oselramlog__printf("fastZip: [ERROR] pthread_mutex_unlock(&(fastZipFileDataMutex)) failure: %d\n", result);
    }
  }
};

constexpr char zipPrefix[] = "/zip";

std::string withoutZipPrefix(const std::string& path) { return path.substr(sizeof zipPrefix - 1); }

void clearBatch() {
  delete batch.archive;
  delete batch.directory;
  batch = Batch{};
}

Emptiness directoryEmptiness(const std::string& directory) {
  DIR* dir = __real_opendir(directory.c_str());
  if (!dir) {
    oselramlog__printf("isDirectoryEmpty() opendir(%s) failed! errno=%i\n", directory.c_str(), errno);
    return unreadable;
  }
  Emptiness answer = empty;
  while (dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
      answer = notEmpty;
      break;
    }
  }
  __real_closedir(dir);
  return answer;
}

FILE* startBatch(const char* path) {
  if (batch.lockFile) return nullptr;
  FILE* lockFile = __real_fopen(runsettings__productPath("/run/orbalin_fastziplock").c_str(), "w");
  if (!lockFile) return nullptr;
  if (!strchr(path, '/')) {
    __real_fclose(lockFile);
    return nullptr;
  }
  // Packing runs inside the directory, so the archive's name must not
  // depend on the working directory.
  std::string archive = oselwrapvolume__absolute(path);
  std::string directory = archive.substr(0, archive.rfind('/') + 1);
  batch = Batch{lockFile, new std::string(zipPrefix + archive), new std::string(zipPrefix + directory),
                0, unreadable, nullptr};
  oselramlog__printf("fastZip: start... %s\n", batch.archive->c_str());
  batch.emptiness = directoryEmptiness(withoutZipPrefix(*batch.directory));
  if (batch.emptiness == notEmpty) oselramlog__printf("fastZip: start(-) %s\n", batch.archive->c_str());
  if (batch.emptiness == unreadable) oselramlog__printf("fastZip: start(e) %s\n", batch.archive->c_str());
  return lockFile;
}

// The name inside the archive without the archive's own name ("a.zip/sub/f"
// is written as "sub/f"); directory levels are made on the way.
FILE* openInnerFile(const std::string& rest) {
  std::string name = rest;
  std::string::size_type slash = name.find('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  if (name.empty() || oselwrapvolume__hasParentComponent(name)) {
    errno = EACCES;
    return nullptr;
  }
  std::string file = withoutZipPrefix(*batch.directory);
  for (std::string::size_type start = 0, end; (end = name.find('/', start)) != std::string::npos;
       start = end + 1) {
    mkdir((file + name.substr(0, end)).c_str(), 0777);
  }
  file += name;
  FILE* stream = __real_fopen(file.c_str(), "w");
  if (stream) {
    ++batch.files;
    batch.innerFile = stream;
  }
  return stream;
}

std::vector<std::string> directoryEntries(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = __real_opendir(directory.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
  }
  __real_closedir(dir);
  return names;
}

// Moves every file of the directory into the archive.
void packDirectory() {
  std::string directory = withoutZipPrefix(*batch.directory);
  std::vector<std::string> arguments = {"zip", "-q", "-r", "-m", "-y", "-nw",
                                        withoutZipPrefix(*batch.archive), "--"};
  for (const std::string& name : directoryEntries(directory)) arguments.push_back(name);
  OselCommandIo io;
  io.workDirectory = directory.c_str();
  oselcommand__run(arguments, io);
}

int finishBatch() {
  if (batch.emptiness == empty) {
    oselramlog__printf("fastZip: file counter=%6u -> zip now all files\n", batch.files);
    packDirectory();
    oselramlog__printf("fastZip: file counter=%6u -> all files zipped! result: %s\n", batch.files,
                       batch.archive->c_str());
  } else {
    oselramlog__printf("fastZip: directoy was not empty! cant zip files\n");
    oselramlog__printf("fastZip: file counter=%6u -> no files zipped! result: %s -> directory was not empty!\n",
                       batch.files, batch.archive->c_str());
  }
  int result = __real_fclose(batch.lockFile);
  clearBatch();
  return result;
}

}  // namespace

int oselwrapsyscallsfzip__Init() {
  std::string run = runsettings__productPath("/run");
  DIR* dir = __real_opendir(run.c_str());
  if (dir) {
    __real_closedir(dir);
  } else if (errno == ENOENT) {
    oselramlog__printf("fastZip: opendir( %s ) failed => ENOENT - create directory\n", run.c_str());
    mkdir(run.c_str(), 0755);
  } else {
    oselramlog__printf("fastZip: opendir( %s ) failed => errno=%i\n", run.c_str(), errno);
  }
  clearBatch();
  int result = oselmutex__initRecursivePi(&batchMutex);
  if (result != 0) oselramlog__printf("fastZip: oselwrap could not initialise the fast zip file data mutex\n");
  return result;
}

FILE* oselwrapsyscallsfzip__fopen(OselWrapContext* context, const char* path, const char* mode) {
  BatchLock lock;
  if (strcmp(mode, "w-fastzip") == 0) {
    context->handled = 1;
    return startBatch(path);
  }
  if (strcmp(mode, "w") != 0 || !batch.lockFile) return nullptr;
  const std::string& directory = *batch.directory;
  if (strncmp(path, directory.c_str(), directory.size()) != 0 || strlen(path) <= directory.size()) {
    return nullptr;
  }
  context->handled = 1;
  if (batch.emptiness != empty) return nullptr;
  return openInnerFile(path + directory.size());
}

int oselwrapsyscallsfzip__fclose(OselWrapContext* context, FILE* stream) {
  BatchLock lock;
  if (stream == batch.innerFile) {
    context->handled = 1;
    batch.innerFile = nullptr;
    return __real_fclose(stream);
  }
  if (stream == batch.lockFile) {
    context->handled = 1;
    return finishBatch();
  }
  return 0;
}
