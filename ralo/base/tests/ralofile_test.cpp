// ralo.ini and the proxy's log files, on real files under a temporary root.

#include "RaloEnvC.h"
#include "RaloFileC.h"
#include "raloTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <sys/stat.h>

namespace ralofile_test {

// The file ralo.ini is reset to, as the proxy writes it.
const std::string defaultIniFile =
    "#\n"
    "# ini-file for module ralo - Quorvelid\n"
    "#   this file is read in once during startup\n"
    "#   if invalid values are specified, the ini-file is reset\n"
    "#\n"
    "# syntax: \n"
    "#   maximum allowed length of a line = 80 characters\n"
    "#   spaces have no meaning and serve only for better readability\n"
    "#   lines with a hash at the beginning serve as comment\n"
    "#   otherwise\n"
    "#   <identifier>=<value>\n"
    "#\n"
    "  iniFileVersion = 2  "
    "            # dont change this value!!!\n"
    "#\n"
    "  withSwRaloDir = 0  "
    "             # value 0 or 1\n"
    "#                 1 => extended test and trace possibilities\n"
    "#\n"
    "  useCore0 = 1  "
    "                  # value 0 or 1\n"
    "  useCore1 = 0  "
    "                  # value 0 or 1\n"
    "  useCore2 = 0  "
    "                  # value 0 or 1\n"
    "  useCore3 = 0  "
    "                  # value 0 or 1\n"
    "#\n"
    "  maxSupportedStreams = 100"
    "       # value 2..120 \n"
    "#\n"
    "  withNatHoleOpener = 2  "
    "         # value 0 or 1,2 \n"
    "#\n"
    "#\n";

class RaloFile : public ::testing::Test {
protected:
    void SetUp() override { root_.initFiles(); }

    // Writes the file, reads it; true when the proxy kept the file as it was.
    bool readBack(const std::string& content) {
        ralotest__writeFile(root_.iniFile(), content);
        RaloFileC::readIniFile();
        return ralotest__exists(root_.iniFile()) && ralotest__readFile(root_.iniFile()) == content;
    }

    RaloTestRoot root_;
};

TEST_F(RaloFile, MissingIniFileIsWrittenWithTheDefaults) {
    RaloFileC::readIniFile();
    EXPECT_EQ(defaultIniFile, ralotest__readFile(root_.iniFile()));
    EXPECT_EQ(0x1u, RaloFileC::readIniFileAffinityBitMask());
    EXPECT_EQ(100, RaloFileC::readIniFileMaxSupportedStreams());
    EXPECT_EQ(0, RaloFileC::readIniFileWithSwRaloDir());
    EXPECT_EQ(2, RaloFileC::readIniFileWithNatHoleOpener());
    EXPECT_TRUE(root_.logged("Tr RaloFileC::readIniFile() maxSupportedStreams = 100"));
}

TEST_F(RaloFile, IniLinesTakenIgnoredOrInvalid) {
    struct Case {
        const char* content;
        bool kept;  // else reset to the defaults
        unsigned mask;
        int streams;
    };
    const Case cases[] = {
        {"useCore0 = 0\n", false, 0x1, 100},
        {"useCore0 = 1\nmaxSupportedStreams = 121\n", false, 0x1, 100},
        {"maxSupportedStreams = 0x78\n", true, 0x1, 120},
        {"maxSupportedStreams=010\n", true, 0x1, 8},
        {"maxSupportedStreams = 1\n", false, 0x1, 100},
        {"maxSupportedStreams = many\n", false, 0x1, 100},
        {"# only a comment\nuseCore1 = 1   # the second core\n", true, 0x3, 100},
        {"useCore1 = 1 0\n", true, 0x1, 100},
        {"useCore2 = 1\nuseCore2 = 0\n", true, 0x5, 100},
        {"\tuseCore3\t=\t1\t\n  \n", true, 0x9, 100},
        {"useCore0 = 0\nuseCore3 = 1\n", true, 0x8, 100},
        {"usecore1 = 1\n", true, 0x1, 100},
        {"iniFileVersion = 1\nuseCore1 = 1\n", false, 0x1, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.kept, readBack(c.content)) << c.content;
        if (!c.kept) {
            EXPECT_EQ(defaultIniFile, ralotest__readFile(root_.iniFile())) << c.content;
        }
        EXPECT_EQ(c.mask, RaloFileC::readIniFileAffinityBitMask()) << c.content;
        EXPECT_EQ(c.streams, RaloFileC::readIniFileMaxSupportedStreams()) << c.content;
    }
}

TEST_F(RaloFile, OtherVersionIsReplaced) {
    EXPECT_FALSE(readBack("iniFileVersion = 1\nuseCore1 = 1\n"));
    EXPECT_EQ(defaultIniFile, ralotest__readFile(root_.iniFile()));
    EXPECT_EQ(0x1u, RaloFileC::readIniFileAffinityBitMask());
}

TEST_F(RaloFile, TooLongLineEndsTheReadingAndDeletesTheFile) {
    const std::string content = "useCore1 = 1\n#" + std::string(80, '-') + "\nuseCore2 = 1\n";
    EXPECT_FALSE(readBack(content));
    EXPECT_FALSE(ralotest__exists(root_.iniFile()));
    EXPECT_EQ(0x3u, RaloFileC::readIniFileAffinityBitMask());
}

TEST_F(RaloFile, TraceBitsFromTheTokens) {
    struct Case {
        const char* content;
        bool dsp, rtp, timing;
    };
    const Case cases[] = {
        {"tokenA = raloBits1:5\n", true, false, true},
        {"tokenA = first xraloBits1:5 last\n", true, false, true},
        {"tokenB = raloBits1:0x2\n", false, true, false},
        {"tokenA = other\ntokenB = raloBits1:07\n", true, true, true},
        {"tokenA = raloBits1\n", false, false, false},
        {"", false, false, false},
    };
    EXPECT_TRUE(RaloFileC::traceDspOn(false));
    EXPECT_FALSE(RaloFileC::traceRecvRtpDataOn(false));
    for (const Case& c : cases) {
        readBack(c.content);
        EXPECT_EQ(c.dsp, RaloFileC::traceDspOn(false)) << c.content;
        EXPECT_EQ(c.rtp, RaloFileC::traceRecvRtpDataOn(false)) << c.content;
        EXPECT_EQ(c.timing, RaloFileC::traceTimeMeasurementOn(true)) << c.content;
    }
    readBack("tokenA = lone flag:3 raloBits1:5\n");
    EXPECT_TRUE(RaloFileC::readIniTokenDefineBool("lone"));
    EXPECT_FALSE(RaloFileC::readIniTokenDefineBool("flag"));
    EXPECT_EQ(3ul, RaloFileC::readIniTokenDefineUlint("flag"));
    EXPECT_EQ(0ul, RaloFileC::readIniTokenDefineUlint("lone"));
    EXPECT_TRUE(root_.logged("Tr RaloFileC::raloIniTokenAPtr ==> lone flag:3 raloBits1:5"));
}

TEST_F(RaloFile, NatHoleOpenerIsReportedOncePerRead) {
    readBack("withNatHoleOpener = 1\n");
    EXPECT_EQ(1, RaloFileC::readIniFileWithNatHoleOpener());
    EXPECT_EQ(1, RaloFileC::readIniFileWithNatHoleOpener());
    int reports = 0;
    for (const std::string& line : root_.logLines()) reports += line == "Tr RaloFileC::readIniFileWithNatHoleOpener() ==> 1";
    EXPECT_EQ(1, reports);
}

// Switching the monitor trace reads the file again while other threads use
// its values: they see the configured value throughout, never the default.
TEST_F(RaloFile, ReloadsNeverShowTheDefaultsOfConfiguredValues) {
    readBack("withSwRaloDir = 1\nmaxSupportedStreams = 50\ntokenA = raloBits1:5 kept\n");
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done || reads < 1000) {
            if (RaloFileC::readIniFileWithSwRaloDir() != 1) ++wrong;
            if (std::strcmp(RaloFileC::getTokenA(), "raloBits1:5 kept") != 0) ++wrong;
            if (!RaloFileC::traceTimeMeasurementOn(false)) ++wrong;
            ++reads;
        }
    });
    for (int reload = 0; reload < 200; ++reload) RaloFileC::readIniFile();
    done = true;
    reader.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_EQ(50, RaloFileC::readIniFileMaxSupportedStreams());
}

TEST(RaloFileLog, PreviousRunsLogIsKeptAsRas) {
    RaloTestRoot root;
    ralotest__writeFile(root.raloDir() + "/ralo_ras_log.txt", "older run\n");
    ralotest__writeFile(root.currentLog(), "last run\n");
    root.initFiles();
    EXPECT_EQ("last run\n", ralotest__readFile(root.raloDir() + "/ralo_ras_log.txt"));
    EXPECT_FALSE(ralotest__exists(root.currentLog()));
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "this run");
    EXPECT_EQ(std::vector<std::string>{"In this run"}, root.logLines());
}

TEST(RaloFileLog, RotatesAfterTheLineThatPassesTheLimit) {
    RaloTestRoot root;
    root.initFiles();
    const std::string dir = root.raloDir() + "/";
    ralotest__writeFile(dir + "ralo_o1_log.txt", "one\n");
    ralotest__writeFile(dir + "ralo_o2_log.txt", "two\n");
    ralotest__writeFile(dir + "ralo_o3_log.txt", "three\n");
    const std::string text(96, 'x');
    int written = 0;
    while (ralotest__exists(root.currentLog()) || written == 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "%05i %s", written, text.c_str());
        ++written;
        ASSERT_LT(written, 2000);
    }
    const std::string rotated = ralotest__readFile(dir + "ralo_o1_log.txt");
    EXPECT_GT(rotated.size(), RaloFileC::logRotateSize);
    char last[16];
    std::snprintf(last, sizeof last, "Tr %05i", written - 1);
    EXPECT_NE(std::string::npos, rotated.find(last));
    EXPECT_EQ("one\n", ralotest__readFile(dir + "ralo_o2_log.txt"));
    EXPECT_EQ("two\n", ralotest__readFile(dir + "ralo_o3_log.txt"));

    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "fresh");
    EXPECT_EQ(std::vector<std::string>{"Tr fresh"}, root.logLines());
}

// The log stays open between lines; one moved away by someone else is let
// go at the next heartbeat and the next line starts a new one.
TEST(RaloFileLog, LogMovedAwayIsReplacedAfterTheNextHeartbeat) {
    RaloTestRoot root;
    root.initFiles();
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "first");
    EXPECT_EQ(std::vector<std::string>{"In first"}, root.logLines());
    const std::string moved = root.raloDir() + "/moved.txt";
    ASSERT_EQ(0, std::rename(root.currentLog().c_str(), moved.c_str()));
    RaloFileC::heartBeat1S(1);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "second");
    EXPECT_EQ(std::vector<std::string>{"In second"}, root.logLines());
    EXPECT_NE(std::string::npos, ralotest__readFile(moved).find("In first"));
    EXPECT_EQ(std::string::npos, ralotest__readFile(moved).find("In second"));
}

TEST(RaloFileLog, DirectoryIsMadeAtTheFirstHeartbeatOnlyAndOnlyRootWrites) {
    RaloTestRoot root(false);
    ralotest__writeFile(root.iniFile(), "withSwRaloDir = 1\n");
    root.initFiles();
    EXPECT_FALSE(ralotest__exists(root.raloDir()));
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "lost");
    RaloFileC::readIniFile();
    EXPECT_FALSE(ralotest__exists(root.raloDir()));
    RaloFileC::heartBeat1S(1);
    struct stat status {};
    ASSERT_EQ(0, stat(root.raloDir().c_str(), &status));
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(0u, status.st_mode & (S_IWGRP | S_IWOTH));
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "kept");
    EXPECT_EQ(std::vector<std::string>{"Tr kept"}, root.logLines());
    const char* dir = nullptr;
    EXPECT_TRUE(RaloFileC::checkIfRaloDirExists(&dir));
    EXPECT_EQ(root.raloDir(), dir);
}

TEST(RaloFileLog, WithoutDirectoryNothingIsLogged) {
    RaloTestRoot root(false);
    root.initFiles();
    RaloFileC::readIniFile();
    RaloFileC::heartBeat1S(1);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "nowhere");
    const char* dir = "set";
    EXPECT_FALSE(RaloFileC::checkIfRaloDirExists(&dir));
    EXPECT_EQ(nullptr, dir);
    EXPECT_FALSE(ralotest__exists(root.raloDir()));
}

}  // namespace
