#include "support/dspFacadeProgram.h"

#include "program/dspClientProtocol.h"

#include "testpeerschild.h"
#include "testwait.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

DspFacadeProgramC::DspFacadeProgramC()
{
    char pattern[] = "/tmp/dspfacade.XXXXXX";
    root_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

DspFacadeProgramC::~DspFacadeProgramC()
{
    if (pid_ > 0) testpeers__waitChild(pid_, 0);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

bool DspFacadeProgramC::start(RuvoLibEndpoint* me)
{
    me_ = me;
    const std::string path =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "dspfacadetestprogram").string();
    pid_ = testpeers__runProgram(path, testpeers__rootedEnvironment(root_), root_ + "/out");
    if (pid_ <= 0) return false;
    thread_ = testpeers__hunt(me_, "dspFacadeProc", testwait__patienceMs);
    return thread_ != 0;
}

std::string DspFacadeProgramC::call(const std::string& line, uint32_t limitMs)
{
    testpeers__send(me_, thread_, dspClient::callSig, static_cast<uint32_t>(4 + line.size()),
                    std::vector<uint8_t>(line.begin(), line.end()));
    void* answer = testpeers__waitSignal(me_, dspClient::answerSig, limitMs);
    if (answer == nullptr) return "";
    const uint32_t size = ruvo__sigsize(me_, &answer);
    const char* text = static_cast<const char*>(answer) + 4;
    std::string out(text, size > 4 ? strnlen(text, size - 4) : 0);
    testpeers__free(me_, answer);
    return out;
}

std::string DspFacadeProgramC::ramlog() const
{
    std::ifstream file(root_ + "/syslog");
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

bool DspFacadeProgramC::waitForRamlog(const std::string& text, int limitMs) const
{
    return testwait__until([&] { return ramlog().find(text) != std::string::npos; }, limitMs);
}
