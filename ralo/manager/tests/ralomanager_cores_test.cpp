// The layout of cores, workers and receive units, each in a child confined
// to some CPUs and started with its own ralo.ini, and what a proxy without
// a core tells.

#include "RaloCoreC.h"
#include "RaloCtrlC.h"
#include "RaloCtrlWManC.h"
#include "raloTestSupport.h"
#include "support/raloproxy.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace ralomanager_cores_test {

// The root of the proxy started in the child.
const RaloTestRoot* confinedRoot = nullptr;

// Confines the child, writes ralo.ini and starts the proxy; its layout.
RaloCoreC& startConfined(unsigned cpuMask, const std::string& ini) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned cpu = 0; cpu < 32; ++cpu) {
        if (cpuMask & (1u << cpu)) CPU_SET(cpu, &set);
    }
    if (sched_setaffinity(0, sizeof set, &set) != 0) std::_Exit(3);
    auto* root = new RaloTestRoot(true);
    confinedRoot = root;
    ralotest__writeFile(root->iniFile(), "iniFileVersion = 2\n" + ini);
    RaloCtrlWManC::registerKinds();
    RaloCtrlC::Start("/home/orbalin/sw", "/home/orbalin/sw/lm");
    unsigned requester = 0;
    unsigned length = 0;
    RaloCtrlC::recvCmds(&requester, &length);
    return RaloCtrlWManC::getManager()->getCore();
}

// "threads x units" per core, separated by spaces.
std::string layout(RaloCoreC& core) {
    std::string text;
    for (unsigned i = 0; i < core.getCoreCount(); ++i) {
        RaloCoreDataC* data = core.getCore(i);
        text += "core" + std::to_string(data->getCoreNumber()) + ":" + std::to_string(data->getThreadCount()) + "x" +
                std::to_string(data->getThread(0)->getUnitCount());
        for (unsigned t = 0; t < data->getThreadCount(); ++t) {
            if (data->getThread(t)->getWorker() == nullptr) text += "(no worker)";
        }
        text += " ";
    }
    return text;
}

void exitWithLayout(RaloCoreC& core, const std::string& expected) {
    const std::string got = layout(core);
    std::fprintf(stderr, "layout=[%s]\n", got.c_str());
    std::fflush(stderr);
    std::_Exit(got == expected ? 0 : 1);
}

class CoreLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (sysconf(_SC_NPROCESSORS_ONLN) < 4) GTEST_SKIP() << "needs four CPUs";
    }
};

struct LayoutRowS {
    const char* name;
    unsigned cpuMask;
    const char* ini;
    const char* expected;
};

const LayoutRowS layoutRows[] = {
    {"no common core means no workers", 0x2, "useCore0 = 1\n", ""},
    {"useCore0 and useCore2 give two cores", 0xF, "useCore0 = 1\nuseCore2 = 1\nmaxSupportedStreams = 100\n",
     "core1:2x25 core3:2x25 "},
    {"kept off CPU 0, the default core still has workers", 0xE, "useCore0 = 1\nmaxSupportedStreams = 100\n", "core1:4x25 "},
    {"100 streams on one core", 0x1, "useCore0 = 1\nmaxSupportedStreams = 100\n", "core1:4x25 "},
    {"120 streams on one core", 0x1, "useCore0 = 1\nmaxSupportedStreams = 120\n", "core1:5x24 "},
    {"100 streams on two cores", 0x3, "useCore0 = 1\nuseCore1 = 1\nmaxSupportedStreams = 100\n", "core1:2x25 core2:2x25 "},
};

TEST_F(CoreLayoutTest, LayoutsFromProcessAndIniMasks) {
    for (const LayoutRowS& row : layoutRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(exitWithLayout(startConfined(row.cpuMask, row.ini), row.expected), ::testing::ExitedWithCode(0), "");
    }
}

// Which core of the layout a unit belongs to (1-based), 0 for none.
unsigned coreOf(RaloCoreC& core, RaloCoreSockUseC* unit) {
    for (unsigned i = 0; unit != nullptr && i < core.getCoreCount(); ++i) {
        for (unsigned t = 0; t < core.getCore(i)->getThreadCount(); ++t) {
            if (unit->getOwner() == core.getCore(i)->getThread(t)) return i + 1;
        }
    }
    return 0;
}

TEST_F(CoreLayoutTest, TakesFollowTheRanksAndSucceedBeforeTheFirstHeartbeat) {
    EXPECT_EXIT(
        {
            RaloCoreC& core = startConfined(0x3, "useCore0 = 1\nuseCore1 = 1\nmaxSupportedStreams = 100\n");
            // The manager is idle in select: nothing else touches the layout.
            std::string takes;
            takes += std::to_string(coreOf(core, core.findFreeSocketDataUnit()));
            takes += std::to_string(coreOf(core, core.findFreeSocketDataUnit()));
            core.heartBeat(1);
            // Equal loads: the first core wins the tie and ranks higher.
            takes += std::to_string(coreOf(core, core.findFreeSocketDataUnit()));
            takes += std::to_string(coreOf(core, core.findFreeSocketDataUnit()));
            std::fprintf(stderr, "takes=%s\n", takes.c_str());
            std::_Exit(takes == "1221" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Standard error of the child goes to a file while the object lives.
class StdErrToFileC {
public:
    StdErrToFileC() : saved_(dup(2)) {
        char path[] = "/tmp/ralostderrXXXXXX";
        const int file = mkstemp(path);
        path_ = path;
        std::fflush(stderr);
        dup2(file, 2);
        close(file);
    }
    ~StdErrToFileC() { restore(); }
    StdErrToFileC(StdErrToFileC const&) = delete;
    StdErrToFileC& operator=(StdErrToFileC const&) = delete;
    // Standard error as before; what was written to it meanwhile.
    std::string restore() {
        if (saved_ < 0) return text_;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
        text_ = ralotest__readFile(path_);
        std::remove(path_.c_str());
        return text_;
    }

private:
    int saved_;
    std::string path_;
    std::string text_;
};

// Lines that begin so and hold every part.
int countLines(const std::vector<std::string>& lines, const std::string& begin, std::initializer_list<std::string> parts) {
    int count = 0;
    for (const std::string& line : lines) {
        bool holds = line.compare(0, begin.size(), begin) == 0;
        for (const std::string& part : parts) holds = holds && line.find(part) != std::string::npos;
        if (holds) ++count;
    }
    return count;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

struct NoCoreRowS {
    const char* name;
    unsigned cpuMask;
    unsigned cpusNeeded;
    const char* ini;
    const char* cpuSet;  // as the start line names it
    unsigned endpoints;
    const char* expected;
};

// Counts on standard error and in the log (start line, endpoint lines), the
// endpoints left without a receive unit, and whether every command was
// answered as done.
const NoCoreRowS noCoreRows[] = {
    {"CPUs 2-3 with the default ralo.ini: no core", 0xC, 4, "", "2-3", 2,
     "stderr 1/2 log 1/2 without unit 2 answers done"},
    {"CPUs 4-7 with the default ralo.ini: no core", 0xF0, 8, "", "4-7", 1,
     "stderr 1/1 log 1/1 without unit 1 answers done"},
    {"CPUs 1-3 have a core: its two units taken is no alarm", 0xE, 4, "maxSupportedStreams = 2\n", "1-3", 3,
     "stderr 0/0 log 0/0 without unit 1 answers done"},
};

// Opens the endpoints one way and tells the counts.
std::string noCoreCounts(const NoCoreRowS& row) {
    StdErrToFileC captured;
    startConfined(row.cpuMask, "useCore0 = 1\n" + std::string(row.ini));
    bool done = true;
    PartyC party;
    for (unsigned channel = 1; channel <= row.endpoints; ++channel) {
        done = done && RaloCtrlC::AllocateEndPoint(0x1234, 720, channel) == 0 &&
               raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2EndPointAlloc), 8) == 1;
        done = done && raloproxy__open(false, 720, channel, raloproxy__freePort(), party) == 0 &&
               raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2IpOpenOneWay), 8) == 0;
    }
    // The manager takes a unit after it has answered the open.
    done = done && raloproxy__echoed();
    const std::vector<std::string> err = linesOf(captured.restore());
    const std::vector<std::string> log = confinedRoot->logLines();
    const std::string cpuSet = "the process's CPU set " + std::string(row.cpuSet) + " ";
    const auto both = [&](const std::vector<std::string>& lines, const std::string& begin) {
        return std::to_string(countLines(lines, begin, {cpuSet, "no media will be relayed"})) + "/" +
               std::to_string(countLines(lines, begin, {"gets no receive unit", "its media will not be relayed"}));
    };
    std::string counts = "stderr " + both(err, "[RALO] ") + " log " + both(log, "Er ");
    counts += " without unit " + std::to_string(countLines(log, "Er ", {"can't find free object off class RaloCoreSockUseC"}));
    counts += done ? " answers done" : " answers not done";
    for (const std::string& line : err) std::fprintf(stderr, "stderr: %s\n", line.c_str());
    return counts;
}

TEST_F(CoreLayoutTest, WithoutACoreTheStartAndEachEndpointWithoutUnitSayThatNoMediaIsRelayed) {
    for (const NoCoreRowS& row : noCoreRows) {
        SCOPED_TRACE(row.name);
        if (sysconf(_SC_NPROCESSORS_ONLN) < static_cast<long>(row.cpusNeeded)) continue;
        EXPECT_EXIT(
            {
                const std::string counts = noCoreCounts(row);
                std::fprintf(stderr, "counts=[%s]\n", counts.c_str());
                std::fflush(stderr);
                std::_Exit(counts == row.expected ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
