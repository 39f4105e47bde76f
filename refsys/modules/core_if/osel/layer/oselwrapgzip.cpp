#include "oselwrapgzip.h"

#include "oselcommand.h"
#include "oselerroroutput.h"
#include "oselwraprealfunctions.h"

#include <cerrno>
#include <unistd.h>

// Both tools work on standard input and output, so no file name ever
// reaches them.

FILE* oselwrapgzip__fopen(const char* path, const char* mode, bool writing) {
  std::string archive = oselwrapvolume__absolute(oselwrapvolume__withoutPrefix(path, oselVolumeGzip));
  unsigned index;
  OselMountTake take = oselwrapmount__take(oselVolumeGzip, archive, writing, &index);
  if (take == OselMountTake::busy) {
    errno = EBUSY;
    return nullptr;
  }
  if (take == OselMountTake::full) {
    errno = EMFILE;
    return nullptr;
  }
  std::string temporary = oselwrapmount__gzipTemporaryFile(index, archive);
  struct stat status;
  bool unpackFailed = false;
  if (__real_stat(archive.c_str(), &status) == 0) {
    OselCommandIo io;
    io.inputFile = archive.c_str();
    io.outputFile = temporary.c_str();
    int result = oselcommand__run({"gunzip", "-c"}, io);
    if (result != 0) {
      oselerror__printf("[FOPEN_WRAPPER]: ERROR: could not gunzip %s, gunzip returned with %d\n",
                        archive.c_str(), result);
      unpackFailed = true;
    }
  }
  // A partial copy must never be compressed over the archive.
  FILE* stream = nullptr;
  if (unpackFailed && writing) {
    errno = EIO;
  } else {
    stream = __real_fopen(temporary.c_str(), mode);
  }
  if (stream) {
    oselwrapmount__fill(index, stream, temporary, "", false);
    return stream;
  }
  int error = errno;
  if (unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    oselerror__printf("[FOPEN_WRAPPER (GZIP)]: ERROR: Could not remove %s, errno=%d\n",
                      temporary.c_str(), errno);
  }
  if (!oselwrapmount__release(index)) {
    oselerror__printf("[FOPEN_WRAPPER (GTIP)]: ERROR: Could not release GZIP mount index, index=%d\n",
                      index);
  }
  errno = error;
  return nullptr;
}

int oselwrapgzip__fclose(const OselMountEntry& entry) {
  int result = __real_fclose(static_cast<FILE*>(entry.stream));
  if (entry.writing) {
    OselCommandIo io;
    io.inputFile = entry.localPath.c_str();
    io.outputFile = entry.archive.c_str();
    int status = oselcommand__run({"gzip", "-c"}, io);
    if (status != 0) {
      oselerror__printf("[FCLOSE_WRAPPER]: ERROR: Could not gzip %s, status=%d\n",
                        entry.archive.c_str(), status);
    }
  }
  if (unlink(entry.localPath.c_str()) != 0) {
    oselerror__printf("[FCLOSE_WRAPPER]: ERROR: Could not remove %s, errno=%d\n",
                      entry.localPath.c_str(), errno);
  }
  if (!oselwrapmount__release(entry.index)) {
    oselerror__printf("[FCLOSE_WRAPPER]: ERROR: Could not release GZIP mount index, index=%d\n",
                      entry.index);
  }
  return result;
}
