#include "CrWplAudioFiles.h"

#include "MaAllAsynchFacadeC.h"
#include "oselwrapvolume.h"
#include "runSettings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

char const* const crWplAudioDirectories[3] = {"/home/orbalin/voice/", "/home/orbalin/logs/swi/", "/run/scramb/"};

namespace {

bool isArchiveVolume(OselVolumeKind kind) { return kind == oselVolumeZip || kind == oselVolumeGzip; }

// The product path of the local file a name designates: the name itself,
// or the archive path of a "/zip" or "/gzip" name.
std::string localPart(char const* name, OselVolumeKind kind)
{
    return isArchiveVolume(kind) ? oselwrapvolume__withoutPrefix(name, kind) : std::string(name);
}

char const* audioDirectoryOf(std::string const& path)
{
    for (char const* directory : crWplAudioDirectories)
        if (path.compare(0, std::strlen(directory), directory) == 0) return directory;
    return nullptr;
}

// No existing component after the directory is a symbolic link; components
// that do not exist yet (a file to create, a path inside an archive) end
// the walk.
bool noLinkBelow(std::string const& path, std::size_t directoryLength)
{
    std::size_t end = directoryLength;
    while (end < path.size()) {
        std::size_t next = path.find('/', end);
        if (next == std::string::npos) next = path.size();
        if (next > end) {
            struct stat info;
            if (lstat(runsettings__productPath(path.substr(0, next).c_str()).c_str(), &info) != 0) return true;
            if (S_ISLNK(info.st_mode)) return false;
        }
        end = next + 1;
    }
    return true;
}

}  // namespace

std::string crwpl__localPath(char const* name)
{
    const OselVolumeKind kind = oselwrapvolume__kind(name);
    if (kind == oselVolumePlain) return name[0] == '/' ? runsettings__productPath(name) : std::string(name);
    if (!isArchiveVolume(kind)) return name;
    const std::string rest = oselwrapvolume__withoutPrefix(name, kind);
    if (rest.empty() || rest[0] != '/') return name;
    const std::string prefix(name, std::strlen(name) - rest.size());
    return prefix + runsettings__productPath(rest.c_str());
}

bool crwpl__mayChange(char const* name)
{
    const OselVolumeKind kind = oselwrapvolume__kind(name);
    if (oselwrapvolume__isUrl(kind)) return true;
    const std::string path = localPart(name, kind);
    char const* directory = audioDirectoryOf(path);
    if (directory == nullptr || oselwrapvolume__hasParentComponent(path)) return false;
    return noLinkBelow(path, std::strlen(directory));
}

FILE* crwpl__openForWriting(char const* name)
{
    if (!crwpl__mayChange(name)) {
        errno = EACCES;
        return nullptr;
    }
    const std::string path = crwpl__localPath(name);
    FILE* file = nullptr;
    if (oselwrapvolume__kind(name) == oselVolumePlain) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) return nullptr;
        file = fdopen(fd, "w");
        if (file == nullptr) close(fd);
    } else {
        file = fopen(path.c_str(), "w");
    }
    if (file != nullptr) setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

bool crwpl__exists(char const* name)
{
    struct stat info;
    return stat(crwpl__localPath(name).c_str(), &info) == 0;
}

void crwpl__renameWithSuffix(char const* name, char const* suffix)
{
    const std::string renamed = std::string(name) + suffix;
    if (!crwpl__mayChange(name) || !crwpl__mayChange(renamed.c_str())) return;
    const std::string path = crwpl__localPath(name);
    rename(path.c_str(), (path + suffix).c_str());
}

void crwpl__report(char severity, unsigned short code, unsigned long long p1, unsigned long long p2,
                   unsigned long long p3)
{
    MaAllAsynchFacadeC::sendErrorReport(static_cast<MaSysSevEnuC::Values>(severity), code, 0, p1, p2, p3,
                                        ArNodeIdC());
}

unsigned crwpl__packChars(char const* text, std::size_t length, std::size_t start)
{
    unsigned packed = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = start + i;
        if (at >= length || text[at] == '\0') break;
        packed |= static_cast<unsigned>(static_cast<unsigned char>(text[at])) << (8 * i);
    }
    return packed;
}
