#include "ArLibReplaceFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string directoryOf(char const* path)
{
    char const* slash = std::strrchr(path, '/');
    if (!slash)
        return ".";
    if (slash == path)
        return "/";
    return std::string(path, slash - path);
}

bool writeAll(int fd, char const* data, std::size_t size)
{
    while (size > 0) {
        ssize_t const n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The replaced file's mode and owner; a missing file keeps the new file's.
bool takeOver(int fd, char const* path)
{
    struct stat old;
    if (stat(path, &old) != 0)
        return errno == ENOENT;
    if (!S_ISREG(old.st_mode) || fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    // Only a privileged process can give a file away; otherwise the writer
    // keeps it, as any rewrite by that process would.
    bool const sameOwner = old.st_uid == geteuid() && old.st_gid == getegid();
    return sameOwner || fchown(fd, old.st_uid, old.st_gid) == 0 || errno == EPERM;
}

}  // namespace

bool arLibReplaceFile(char const* path, char const* data, std::size_t size)
{
    std::string temporary = directoryOf(path) + "/tmpFile001.txt.XXXXXX";
    int const fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    bool done = takeOver(fd, path) && writeAll(fd, data, size) && fsync(fd) == 0;
    done = close(fd) == 0 && done;
    done = done && rename(temporary.c_str(), path) == 0;
    if (!done)
        unlink(temporary.c_str());
    return done;
}
