#include "raloprogram.h"

#include "support/oselTestProgram.h"
#include "testcpus.h"
#include "testpeerschild.h"
#include "testwait.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

std::string raloBinary() { return std::string(getenv("TEST_BINARY_DIR")) + "/ralo/ralo"; }

std::string makeDir()
{
    char path[] = "/tmp/ralocXXXXXX";
    return mkdtemp(path);
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace

RaloProgramC::RaloProgramC() : dir_(makeDir()) {}

RaloProgramC::~RaloProgramC()
{
    kill();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

bool RaloProgramC::start()
{
    const std::string binary = raloBinary();
    // The board as the layer expects it below OSEL_ROOT.
    std::filesystem::create_directories(dir_ + "/proc/device-tree");
    std::filesystem::create_directories(dir_ + "/home/orbalin/sw/lm");
    std::ofstream(dir_ + "/proc/device-tree/model") << "CN9130-DLQ8";
    {
        // Its workers run on its default core wherever the test is confined.
        const TestCpuZeroC withCpuZero;
        pid_ = testpeers__runProgram(binary, testpeers__rootedEnvironment(dir_), dir_ + "/out");
    }
    return pid_ > 0 && awaitLine("[RALO] Host name : ", testwait__patienceMs);
}

bool RaloProgramC::awaitServing(int limitMs) const
{
    return awaitLine("[RALO] (RaloCtrlC::Start() == true)", limitMs);
}

bool RaloProgramC::awaitLine(const std::string& text, int limitMs) const
{
    return oseltest__eventually([&] { return ramlog().find(text) != std::string::npos; }, limitMs);
}

int RaloProgramC::terminate(int limitMs)
{
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const bool ended = oseltest__eventually([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, limitMs);
    if (!ended) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void RaloProgramC::kill()
{
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string RaloProgramC::ramlog() const { return readFile(dir_ + "/syslog"); }

std::string RaloProgramC::out() const { return readFile(dir_ + "/out"); }
