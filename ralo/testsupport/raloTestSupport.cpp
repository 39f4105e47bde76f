#include "raloTestSupport.h"

#include "RaloFileC.h"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int removeEntry(const char* path, const struct stat*, int, FTW*) { return ::remove(path); }

void makeDirs(const std::string& path) {
    std::string sofar;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        sofar += "/" + part;
        mkdir(sofar.c_str(), 0755);
    }
}

// The number of threads /proc gives for this process.
std::size_t threadCount() {
    std::istringstream status(ralotest__readFile("/proc/self/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::strtoul(line.c_str() + 8, nullptr, 10);
    }
    return 0;
}

std::vector<std::string> taskEntries() {
    std::vector<std::string> entries;
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* entry = tasks != nullptr ? readdir(tasks) : nullptr) {
        if (entry->d_name[0] != '.') entries.push_back(entry->d_name);
    }
    if (tasks != nullptr) closedir(tasks);
    return entries;
}

}  // namespace

RaloTestRoot::RaloTestRoot(bool withRaloDir) {
    char pattern[] = "/tmp/ralotest.XXXXXX";
    root_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp/ralotest";
    setenv("OSEL_ROOT", root_.c_str(), 1);
    makeDirs(iniDir());
    if (withRaloDir) makeDirs(raloDir());
}

RaloTestRoot::~RaloTestRoot() { nftw(root_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

void RaloTestRoot::initFiles() const { RaloFileC::init(swDir().c_str(), iniDir().c_str()); }

std::vector<std::string> RaloTestRoot::logLines() const {
    std::vector<std::string> lines;
    std::ifstream in(currentLog());
    std::string line;
    while (std::getline(in, line)) lines.push_back(ralotest__withoutPrefix(line));
    return lines;
}

bool RaloTestRoot::logged(const std::string& wanted) const {
    for (const std::string& line : logLines()) {
        if (line == wanted) return true;
    }
    return false;
}

std::string ralotest__withoutPrefix(const std::string& line) {
    // "%3i %10u.%04u " is at least 20 characters.
    const std::size_t dot = line.find('.', 4);
    if (dot == std::string::npos || dot + 6 > line.size()) return line;
    return line.substr(dot + 6);
}

std::string ralotest__readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void ralotest__writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

bool ralotest__exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool ralotest__ownNetwork() {
    if (unshare(CLONE_NEWNET) != 0) return false;
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0) return false;
    ifreq request{};
    std::snprintf(request.ifr_name, sizeof request.ifr_name, "lo");
    bool up = ioctl(socket, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ioctl(socket, SIOCSIFFLAGS, &request) == 0;
    close(socket);
    return up;
}

// A thread that ends while the task folder is read cuts its listing short;
// a listing counts only when it holds every thread, counted before and after.
// It always holds the main thread: an empty one is a folder that cannot be read.
std::vector<int> ralotest__threadIds(const std::string& namePrefix) {
    std::vector<std::string> entries;
    for (;;) {
        const std::size_t before = threadCount();
        entries = taskEntries();
        if (entries.empty() || (entries.size() == before && threadCount() == before)) break;
    }
    std::vector<int> ids;
    for (const std::string& task : entries) {
        const std::string name = ralotest__readFile("/proc/self/task/" + task + "/comm");
        if (name.rfind(namePrefix, 0) == 0) ids.push_back(std::atoi(task.c_str()));
    }
    return ids;
}

bool ralotest__threadsGone(const std::string& namePrefix, int limitMs) {
    for (int waited = 0; waited < limitMs && !ralotest__threadIds(namePrefix).empty(); waited += 10) usleep(10000);
    return ralotest__threadIds(namePrefix).empty();
}
