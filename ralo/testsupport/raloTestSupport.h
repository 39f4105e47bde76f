#pragma once
// Shared by the proxy's tests: a temporary OSEL_ROOT with the proxy's
// product directories, and plain reads of the proxy's files.

#include <string>
#include <vector>

class RaloTestRoot {
public:
    // Makes the temporary root and sets OSEL_ROOT; with withRaloDir the
    // proxy directory "<root>/home/orbalin/sw/ralo" exists.
    explicit RaloTestRoot(bool withRaloDir = true);
    ~RaloTestRoot();
    RaloTestRoot(RaloTestRoot const&) = delete;
    RaloTestRoot& operator=(RaloTestRoot const&) = delete;

    // RaloFileC::init with the product directories under the root.
    void initFiles() const;

    const std::string& root() const { return root_; }
    std::string swDir() const { return root_ + "/home/orbalin/sw"; }
    std::string iniDir() const { return root_ + "/home/orbalin/sw/lm"; }
    std::string raloDir() const { return swDir() + "/ralo"; }
    std::string iniFile() const { return iniDir() + "/ralo.ini"; }
    std::string currentLog() const { return raloDir() + "/ralo_r_log.txt"; }

    // The lines of the current log without their thread and time prefix
    // ("Tr text", "CN text", ...).
    std::vector<std::string> logLines() const;
    bool logged(const std::string& line) const;

private:
    std::string root_;
};

std::string ralotest__readFile(const std::string& path);
void ralotest__writeFile(const std::string& path, const std::string& content);
bool ralotest__exists(const std::string& path);
// Moves the calling thread into a network namespace of its own with the
// loopback up, so that fixed ports meet no other test; false when that is
// not allowed (not root).
bool ralotest__ownNetwork();
// Kernel thread ids of this process's threads whose names begin with the
// prefix.
std::vector<int> ralotest__threadIds(const std::string& namePrefix);
// True once no thread of this process has a name that begins with the
// prefix, false when some are left after limitMs.
bool ralotest__threadsGone(const std::string& namePrefix, int limitMs);
// The text of a log line behind "%3i %10u.%04u ".
std::string ralotest__withoutPrefix(const std::string& line);
