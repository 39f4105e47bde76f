#include "osTrcCopyLogFiles.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "runSettings.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char crashDirectory[] = "/home/orbalin/crash";
const char logsDirectory[] = "/home/orbalin/logs";
const char systemLog[] = "/var/log/messages";
const char crashMark[] = "crashlog0-";
const char copyPrefix[] = "/crashlog0.";
const char* const logNames[] = {"ramlog.log", "runtime.log", "ibus.log"};
const int systemLogLines = 100;
const size_t copyBufferSize = 4096;

std::string copyPath(char const* name)
{
    return runsettings__productPath(crashDirectory) + copyPrefix + name;
}

bool exists(std::string const& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

void reportCopy(unsigned short code, unsigned p1, unsigned p2)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, code, 0, p1, p2, 0, ArNodeIdC());
}

bool copyLogFile(char const* name)
{
    const std::string crash = runsettings__productPath(crashDirectory);
    const std::string logs = runsettings__productPath(logsDirectory);
    const std::string destination = copyPath(name);
    bool result = true;
    const int out = open(destination.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (out < 0) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[CRASHLOG] !! Could not open file %s/%s for writing !!\n", crash.c_str(),
                                              destination.c_str());
        result = false;
    }
    const int in = open((logs + "/" + name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[CRASHLOG] !! Could not open character device %s/%s for reading !!\n",
                                              logs.c_str(), name);
        result = false;
    }
    if (in >= 0 && out >= 0) {
        char buffer[copyBufferSize];
        ssize_t got;
        while ((got = read(in, buffer, sizeof buffer)) > 0) {
            if (write(out, buffer, static_cast<size_t>(got)) != got) {
                OsLibDeviceSynchFacadeC::ramlogPrintf("[CRASHLOG] !! Could not write to file %s/%s !!\n", crash.c_str(),
                                                      destination.c_str());
                result = false;
                break;
            }
        }
        if (got < 0 && errno != EAGAIN) {
            OsLibDeviceSynchFacadeC::ramlogPrintf("[CRASHLOG] ERROR: copy %s/%s to %s/%s failed, errno=%d\n",
                                                  logs.c_str(), name, crash.c_str(), destination.c_str(), errno);
            result = false;
        }
    }
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    return result;
}

// The last lines of the system log under a heading; 0, or 1 when the log
// cannot be read or the copy not written.
int copySystemLogTail()
{
    std::ifstream log(runsettings__productPath(systemLog));
    std::ofstream out(runsettings__productPath(crashDirectory) + "/messages.log", std::ios::trunc);
    if (!out) return 1;
    out << "This file contains the last " << systemLogLines << " lines of " << systemLog << "\n\n";
    if (!log) return 1;
    std::deque<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
        if (lines.size() > systemLogLines) lines.pop_front();
    }
    for (std::string const& line : lines) out << line << '\n';
    return out ? 0 : 1;
}

bool alreadyCopied()
{
    for (char const* name : logNames)
        if (exists(copyPath(name))) return true;
    return false;
}

void copyLogs()
{
    DIR* logs = opendir(runsettings__productPath(logsDirectory).c_str());
    if (logs == nullptr) return;
    while (dirent* entry = readdir(logs)) {
        for (char const* name : logNames)
            if (strstr(entry->d_name, name) != nullptr) copyLogFile(name);
    }
    const int status = copySystemLogTail();
    if (status != 0) reportCopy(2128, static_cast<unsigned>(status), systemLogLines);
    if (closedir(logs) != 0) reportCopy(36010, 0, 0);
}

}  // namespace

void osTrcCheckAndCopyLogFiles()
{
    DIR* crash = opendir(runsettings__productPath(crashDirectory).c_str());
    if (crash == nullptr) return;
    while (dirent* entry = readdir(crash)) {
        if (strstr(entry->d_name, crashMark) == nullptr) continue;
        if (alreadyCopied()) break;
        copyLogs();
    }
    if (closedir(crash) != 0) reportCopy(36010, 1, 0);
}
