// The layout of cores, workers and receive units, each in a child confined
// to some CPUs and started with its own ralo.ini.

#include "RaloCoreC.h"
#include "RaloCtrlC.h"
#include "RaloCtrlWManC.h"
#include "raloTestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace ralomanager_cores_test {

// Confines the child, writes ralo.ini and starts the proxy; its layout.
RaloCoreC& startConfined(unsigned cpuMask, const std::string& ini) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned cpu = 0; cpu < 32; ++cpu) {
        if (cpuMask & (1u << cpu)) CPU_SET(cpu, &set);
    }
    if (sched_setaffinity(0, sizeof set, &set) != 0) std::_Exit(3);
    auto* root = new RaloTestRoot(true);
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

}  // namespace
