#include "RaloFileC.h"

#include "RaloPathNameC.h"
#include "RaloXOsSemaC.h"
#include "RaloXOsTlsC.h"

#include <cstdio>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Only root writes there; no other user may add or swap files.
const mode_t raloDirMode = 0755;

RaloXOsSemaStaticC logSema(__FILE__, __LINE__, "S  sema");
RaloXOsSemaStaticC fopenSema(__FILE__, __LINE__, "S  fopenSema");

bool initDone = false;
bool raloDirExists = false;
unsigned long currentLogSize = 0;
// The current log, kept open between lines; under fopenSema.
FILE* openLog = nullptr;

// Made once by init and kept to the program's end: threads log until then.
struct Paths {
    RaloPathNameC iniFile;
    RaloPathNameC raloDir;
    RaloPathNameC rasLog;
    RaloPathNameC currentLog;
    RaloPathNameC o1Log;
    RaloPathNameC o2Log;
    RaloPathNameC o3Log;
    RaloPathNameC c2Script;
};
Paths* paths = nullptr;

void inDir(RaloPathNameC& path, const char* dir, const char* name) {
    path.setBaseName(dir);
    path.setFileName(name);
}

// Under fopenSema.
void closeLog() {
    if (openLog == nullptr) return;
    std::fclose(openLog);
    openLog = nullptr;
}

// Under fopenSema: a log moved or removed by someone else is let go, and
// the next line makes a new one.
void closeLogIfGone() {
    if (openLog == nullptr) return;
    struct stat named;
    struct stat open;
    if (stat(paths->currentLog.getPathName(), &named) != 0 || fstat(fileno(openLog), &open) != 0 ||
        named.st_ino != open.st_ino || named.st_dev != open.st_dev) {
        closeLog();
    }
}

void rotateLogs() {
    closeLog();
    std::remove(paths->o3Log.getPathName());
    std::rename(paths->o2Log.getPathName(), paths->o3Log.getPathName());
    std::rename(paths->o1Log.getPathName(), paths->o2Log.getPathName());
    std::rename(paths->currentLog.getPathName(), paths->o1Log.getPathName());
    currentLogSize = 0;
}

}  // namespace

void RaloFileC::init(const char* swDir, const char* iniDir) {
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(logSema);
        if (initDone) return;
        paths = new Paths;
        inDir(paths->iniFile, iniDir, "ralo.ini");
        inDir(paths->raloDir, swDir, "ralo");
        const char* const dir = paths->raloDir.getPathName();
        inDir(paths->rasLog, dir, "ralo_ras_log.txt");
        inDir(paths->currentLog, dir, "ralo_r_log.txt");
        inDir(paths->o1Log, dir, "ralo_o1_log.txt");
        inDir(paths->o2Log, dir, "ralo_o2_log.txt");
        inDir(paths->o3Log, dir, "ralo_o3_log.txt");
        inDir(paths->c2Script, dir, "c2.bash");
        initDone = true;
    }
    checkIfRaloDirExists(nullptr);
}

const char* RaloFileC::getC2FileNam() { return paths ? paths->c2Script.getPathName() : ""; }
const char* RaloFileC::getIniFileName() { return paths ? paths->iniFile.getPathName() : ""; }
const char* RaloFileC::getRaloDirName() { return paths ? paths->raloDir.getPathName() : ""; }

bool RaloFileC::logDirExists() { return __atomic_load_n(&raloDirExists, __ATOMIC_ACQUIRE); }
const char* RaloFileC::getCurrentLogName() { return paths ? paths->currentLog.getPathName() : ""; }

bool RaloFileC::checkIfDirExists(const char* path) {
    struct stat status;
    if (path == nullptr || stat(path, &status) != 0) return false;
    return S_ISDIR(status.st_mode);
}

bool RaloFileC::checkIfRaloDirExists(const char** dir) {
    const int withSwRaloDir = readIniFileWithSwRaloDir();
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(logSema);
    if (paths == nullptr) {
        if (dir) *dir = nullptr;
        return false;
    }
    const char* const path = paths->raloDir.getPathName();
    const bool before = raloDirExists;
    bool exists = checkIfDirExists(path);
    if (!exists && withSwRaloDir == 1) {
        mkdir(path, raloDirMode);
        exists = checkIfDirExists(path);
    }
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> logLock(fopenSema);
        closeLogIfGone();
    }
    if (exists && !before) {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> logLock(fopenSema);
        closeLog();
        std::remove(paths->rasLog.getPathName());
        std::rename(paths->currentLog.getPathName(), paths->rasLog.getPathName());
        currentLogSize = 0;
    }
    __atomic_store_n(&raloDirExists, exists, __ATOMIC_RELEASE);
    if (dir) *dir = exists ? path : nullptr;
    return exists;
}

void RaloFileC::heartBeat1S(unsigned) {
    if (initDone) checkIfRaloDirExists(nullptr);
}

void RaloFileC::printTextWithTimePrefix(const char* text) {
    if (!__atomic_load_n(&raloDirExists, __ATOMIC_ACQUIRE)) return;
    bool openFailed = false;
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(fopenSema);
        const int threadNo = RaloXOsTlsC::getMyThreadNo();
        timeval now{};
        gettimeofday(&now, nullptr);
        if (openLog == nullptr) openLog = std::fopen(paths->currentLog.getPathName(), "ae");
        if (openLog == nullptr) {
            openFailed = true;
        } else {
            const int written = std::fprintf(openLog, "%3i %10u.%04u %s\n", threadNo, static_cast<unsigned>(now.tv_sec),
                                             static_cast<unsigned>(now.tv_usec / 100), text ? text : "");
            // Each line reaches the file at once: a crash must not take it along.
            std::fflush(openLog);
            if (written > 0) currentLogSize += static_cast<unsigned long>(written);
            if (currentLogSize > logRotateSize) rotateLogs();
        }
    }
    if (openFailed) checkIfRaloDirExists(nullptr);
}
