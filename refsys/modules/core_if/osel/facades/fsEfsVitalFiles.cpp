#include "fsEfsVitalFiles.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "oselappname.h"
#include "qavversioninfo.h"
#include "runSettings.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const char* const vitalDirectories[] = {
    "/home/orbalin", "/home/orbalin/crash", "/home/orbalin/ram", "/run/ziptmp", "/run/orbalin_procpid",
};

void writeDecimal(std::string const& path, int value)
{
    char text[16];
    const int length = snprintf(text, sizeof text, "%d", value);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const ssize_t written = write(fd, text, static_cast<size_t>(length));
    (void)written;
    close(fd);
}

void writeProcessIdFiles()
{
    const std::string idFile =
        runsettings__productPath("/run/orbalin_procpid") + "/" + osLibApplicationName() + ".pid";
    const std::string previousFile = idFile + ".prev";
    // The main thread's id is the program's process id.
    const int pid = static_cast<int>(syscall(SYS_gettid));
    const int existing = open(idFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (existing >= 0) {
        close(existing);
        rename(idFile.c_str(), previousFile.c_str());
    }
    else
        writeDecimal(previousFile, pid);
    writeDecimal(idFile, pid);
}

// Version texts stay for the program's life.
char dtVersion[8];
char bdkVersion[8];
char hostSysrootVersion[32];
char targetSysrootVersion[32];

void versionLine(int error, char const* what, char const* text)
{
    if (error == 0)
        OsLibDeviceSynchFacadeC::ramlogPrintf("VERSION INFO: %s version = %s\n", what, text);
    else
        OsLibDeviceSynchFacadeC::ramlogPrintf("VERSION ERROR: unable to obtain %s version, error = %d\n", what, error);
}

}  // namespace

void fsEfsCreateVitalDirectoriesAndFiles()
{
    for (char const* directory : vitalDirectories) mkdir(runsettings__productPath(directory).c_str(), 0700);
    writeProcessIdFiles();
    createPlatformVersionInfos();
}

void createPlatformVersionInfos()
{
    const bool withBdk = !OsLibDeviceSynchFacadeC::isCpu9130();
    const int dtError = qav_get_dt_version(dtVersion, sizeof dtVersion);
    const int bdkError = withBdk ? qav_get_bdk_version(bdkVersion, sizeof bdkVersion) : 0;
    const int hostError =
        qav_get_compilation_host_sysroot_version(osLibApplicationName(), hostSysrootVersion, sizeof hostSysrootVersion);
    const int targetError = qav_get_target_sysroot_version(targetSysrootVersion, sizeof targetSysrootVersion);
    versionLine(dtError, "linux device tree", dtVersion);
    if (withBdk) versionLine(bdkError, "BDK", bdkVersion);
    versionLine(hostError, "compilation host sysroot", hostSysrootVersion);
    versionLine(targetError, "target sysroot", targetSysrootVersion);
}
