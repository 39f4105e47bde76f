// The fault handler: a write through a null pointer leaves both lines and
// the process still dies by SIGSEGV.

#include "RaloXOsLinSigHndC.h"
#include "raloTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace ralosighnd_test {

// The undefined-behaviour check would stop the write before the fault that
// the handler is there for.
__attribute__((no_sanitize("null"))) void writeThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

TEST(RaloSigHndDeathTest, NullWriteLeavesBothLinesAndDiesBySigsegv) {
    RaloTestRoot root;
    root.initFiles();
    EXPECT_EXIT(
        {
            RaloXOsLinSigHndC::installHandler();
            std::thread(writeThroughNull).join();
        },
        ::testing::KilledBySignal(SIGSEGV),
        "SH void signalHandlerSIGSEGV\\(SIGSEGV\\): badvaddr=0x00000000\n.*SH SIGSEGV passed to kernel for termination");
    std::vector<std::string> lines;
    for (const std::string& line : root.logLines()) {
        if (!line.empty()) lines.push_back(line);
    }
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("In install signal handler       SIGSEGV", lines[0]);
    EXPECT_EQ("In signal handler for SIGSEGV installed", lines[1]);
    EXPECT_EQ("SH void signalHandlerSIGSEGV(SIGSEGV): badvaddr=0x00000000", lines[2]);
    EXPECT_EQ("SH SIGSEGV passed to kernel for termination", lines[3]);
}

TEST(RaloSigHnd, SignalNames) {
    EXPECT_STREQ("0", RaloXOsLinSigHndC::signalName(0));
    EXPECT_STREQ("SIGHUP", RaloXOsLinSigHndC::signalName(1));
    EXPECT_STREQ("SIGSEGV", RaloXOsLinSigHndC::signalName(11));
    EXPECT_STREQ("SIGSTKFLT", RaloXOsLinSigHndC::signalName(16));
    EXPECT_STREQ("SIGSYS", RaloXOsLinSigHndC::signalName(31));
    EXPECT_STREQ("SIGUNUSED", RaloXOsLinSigHndC::signalName(32));
}

}  // namespace
