// Restart, shutdown and crash requests of the OS facade.

#include "OsLibDeviceSynchFacadeC.h"

#include "HdBioPersistencyAsynchFacadeC.h"
#include "oselabort.h"
#include "oselcommand.h"
#include "runSettings.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const int abortWaitSeconds = 1;
// A kernel that never answers must not keep the call manager unsignalled.
const int statusToolLimitMs = 10000;
const unsigned sleepStepMs = 10000;
const char crashFunction[] = "OsLibDeviceSynchFacadeC::crashSysInOtherProcess()";
const char tablesFile[] = "/home/orbalin/crash/linxstat.log";
// The kernel's name of a process is cut to this many characters.
const size_t commandNameMax = 15;

void backupStep(bool skipBackup, bool removeBackupFile)
{
    if (skipBackup) return;
    if (removeBackupFile)
        HdBioPersistencyAsynchFacadeC::sendAndWaitRemoveBackupFile();
    else
        HdBioPersistencyAsynchFacadeC::sendBackupDatabase(nullptr, true);
}

void writeKernelTables()
{
    const std::string path = runsettings__productPath(tablesFile);
    OselCommandIo io;
    io.outputFile = path.c_str();
    io.limitMs = statusToolLimitMs;
    const std::string tool = runsettings__ruvostat();
    const int status = oselcommand__run({tool, "-f", "-q", "-H", "-s", "-T", "-l", "60"}, io);
    if (status != 0)
        OsLibDeviceSynchFacadeC::ramlogPrintf("[ERROR WATCHDOG] command %s -f -q -H -s -T -l 60 > %s failed (status %d)\n",
                                              tool.c_str(), path.c_str(), status);
    else
        OsLibDeviceSynchFacadeC::ramlogPrintf("[WATCHDOG] %s created successfull\n", path.c_str());
}

// The lowest process id whose kernel name is exactly name; 0 when none.
pid_t findProgram(std::string const& name)
{
    const std::string wanted = name.substr(0, commandNameMax);
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return 0;
    pid_t found = 0;
    while (dirent* entry = readdir(proc)) {
        if (!isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
        const pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
        if (pid == getpid()) continue;
        std::ifstream comm(std::string("/proc/") + entry->d_name + "/comm");
        std::string line;
        if (std::getline(comm, line) && line == wanted && (found == 0 || pid < found)) found = pid;
    }
    closedir(proc);
    return found;
}

}  // namespace

void OsLibDeviceSynchFacadeC::restartFL(char const* func, char const* file, int line)
{
    oselapi__abort(abortWaitSeconds, func, file, line);
}

void OsLibDeviceSynchFacadeC::restart()
{
    restartFL("OsLibDeviceSynchFacadeC::restart()", __FILE__, __LINE__);
}

void OsLibDeviceSynchFacadeC::systemRestart(bool skipBackup, bool removeBackupFile)
{
    backupStep(skipBackup, removeBackupFile);
    osel_restart("OsLibDeviceSynchFacadeC::systemRestart()", __FILE__, __LINE__);
}

void OsLibDeviceSynchFacadeC::hostRestart(bool skipBackup, bool removeBackupFile)
{
    backupStep(skipBackup, removeBackupFile);
}

void OsLibDeviceSynchFacadeC::systemShutdown(bool skipBackup, bool)
{
    if (!skipBackup) HdBioPersistencyAsynchFacadeC::sendBackupDatabase(nullptr, true);
}

void OsLibDeviceSynchFacadeC::crashSysInOtherProcess(unsigned tid, bool crashOthers)
{
    if (!crashOthers) restartFL(crashFunction, __FILE__, __LINE__);
    char name[128] = "";
    getProcessIdName(tid, name);
    ramlogPrintf("[ERROR] crashSysInOtherProcess(%d); name = %s\n", static_cast<int>(tid), name);
    writeKernelTables();

    const std::string& callManager = runsettings__callManagerName();
    const pid_t pid = findProgram(callManager);
    if (pid == 0) {
        ramlogPrintf("[ERROR WATCHDOG] could not get PID for process %s, unable to dump core!\n", callManager.c_str());
        ramlogPrintf("[ERROR WATCHDOG] could not determine pid for process %s\n", callManager.c_str());
    } else {
        ramlogPrintf("[WATCHDOG] call manager will restart due to sw-watchdog event, all processes dump core\n");
        if (kill(pid, SIGUSR2) != 0) {
            ramlogPrintf("[ERROR WATCHDOG] Could not send signal SIGUSR2 to process %s, terminate all processes\n",
                         callManager.c_str());
            restartFL(crashFunction, __FILE__, __LINE__);
        }
    }
    // The call manager's crash handling ends this program too.
    for (;;) delay(sleepStepMs);
}
