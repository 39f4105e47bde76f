// Named locks and per-thread data.

#include "RaloCtrlMainThreadData.h"
#include "RaloEnvC.h"
#include "RaloTextCut.h"
#include "RaloXOsSemaC.h"
#include "RaloXOsTlsC.h"
#include "raloTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

TEST(RaloXOsSema, IsRecursive) {
    RaloXOsSemaC sema(__FILE__, __LINE__, "S  sema");
    sema.enter();
    sema.enter();
    sema.leave();
    std::atomic<bool> taken{false};
    std::thread other([&] {
        sema.enter();
        taken = true;
        sema.leave();
    });
    usleep(50000);
    EXPECT_FALSE(taken);
    sema.leave();
    other.join();
    EXPECT_TRUE(taken);
}

TEST(RaloXOsSemaDeathTest, EnterAfterDestructionNamesTheLock) {
    RaloTestRoot root;
    root.initFiles();
    EXPECT_EXIT(
        {
            alignas(RaloXOsSemaC) unsigned char storage[sizeof(RaloXOsSemaC)];
            auto* sema = new (storage) RaloXOsSemaC("lockfile.cpp", 77, "S  gone");
            sema->~RaloXOsSemaC();
            sema->enter();
        },
        ::testing::ExitedWithCode(777 & 0xFF), "");
    EXPECT_TRUE(root.logged("Ex enter (this->initYes == 0)    77 lockfile.cpp S  gone"));
}

namespace raloxossema_test {

RaloCtrlMainThreadFuncData threadData(int number, const char* name) {
    RaloCtrlMainThreadFuncData data{};
    raloTextCut(data.name, sizeof data.name, name);
    data.threadNo = number;
    data.tid = 4242;
    return data;
}

TEST(RaloXOsTls, ErrorTextsNeedThreadData) {
    EXPECT_STREQ("?? !!<1> ??", RaloXOsTlsC::getErrorString(ENOENT));
    std::thread([] {
        RaloCtrlMainThreadFuncData data = threadData(12, "RaloThr__012");
        RaloXOsTlsC mine(&data);
        EXPECT_STREQ(strerror(ENOENT), RaloXOsTlsC::getErrorString(ENOENT));
        EXPECT_EQ(12, RaloXOsTlsC::getMyThreadNo());
        EXPECT_EQ(&mine, RaloXOsTlsC::getMyData());
    }).join();
    EXPECT_STREQ("?? !!<2> ??", RaloXOsTlsC::getErrorString(ENOENT));
    EXPECT_EQ(0, RaloXOsTlsC::getMyThreadNo());
    EXPECT_EQ(nullptr, RaloXOsTlsC::getMyData());
}

TEST(RaloXOsTls, PolicyNames) {
    EXPECT_STREQ("SCHED_OTHER", RaloXOsTlsC::getPolicyName(0));
    EXPECT_STREQ("SCHED_FIFO", RaloXOsTlsC::getPolicyName(1));
    EXPECT_STREQ("SCHED_RR", RaloXOsTlsC::getPolicyName(2));
    EXPECT_STREQ("SCHED_<? ?>", RaloXOsTlsC::getPolicyName(5));
}

TEST(RaloXOsTls, ThreadTakesFifo89AndItsAffinity) {
    RaloTestRoot root;
    root.initFiles();
    std::thread([] {
        RaloCtrlMainThreadFuncData data = threadData(11, "a-name-much-longer-than-fifteen");
        RaloXOsTlsC mine(&data);
        EXPECT_EQ(SCHED_FIFO, mine.getPolicy());
        EXPECT_EQ(89, mine.getPriority());
        EXPECT_STREQ("a-name-much-lon", mine.getThreadName());
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        unsigned expected = 0;
        for (unsigned cpu = 0; cpu < 32; ++cpu) {
            if (CPU_ISSET(cpu, &set)) expected |= 1u << cpu;
        }
        EXPECT_EQ(expected, mine.getAffinity());
        mine.setAffinity(0x1, 3);
        EXPECT_EQ(0x1u, mine.getAffinity());
        EXPECT_EQ(3, mine.getReceiveSockets());
    }).join();
    EXPECT_TRUE(root.logged("Tr RaloXOsTlsC::RaloXOsTlsC() TID= 4242 threadNo= 11 name=a-name-much-longer-than"));
    EXPECT_TRUE(root.logged("Tr RaloXOsTlsC::setPolicyPriority(policy=SCHED_FIFO, priority=89)"));
}

TEST(RaloXOsTls, ThreadListingHasOneLinePerThreadInNumberOrder) {
    std::atomic<int> ready{0};
    std::atomic<bool> done{false};
    auto run = [&](int number, const char* name, unsigned received) {
        RaloCtrlMainThreadFuncData data = threadData(number, name);
        RaloXOsTlsC mine(&data);
        mine.setPacketRecvSend(20, received, received + 1);
        ++ready;
        while (!done) usleep(1000);
    };
    std::thread second(run, 12, "RaloThr__012", 7);
    std::thread first(run, 10, "RaloMan__010", 5);
    while (ready < 2) usleep(1000);
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_DGRAM, 0, pair));
    RaloXOsTlsC::printf_thread_info(pair[0]);
    done = true;
    first.join();
    second.join();
    std::vector<std::string> lines;
    char text[600];
    for (;;) {
        const ssize_t got = recv(pair[1], text, sizeof text, MSG_DONTWAIT);
        if (got < 0) break;
        lines.emplace_back(text, static_cast<size_t>(got));
    }
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("no  TID    thread-name       prio  policy        affinity  noMax     packets / 20S", lines[0]);
    EXPECT_EQ(0u, lines[2].find("10   4242  RaloMan__010        89  SCHED_FIFO    0x")) << lines[2];
    EXPECT_NE(std::string::npos, lines[2].find("        5      6")) << lines[2];
    EXPECT_EQ(0u, lines[3].find("12   4242  RaloThr__012")) << lines[3];
    close(pair[0]);
    close(pair[1]);
}

// A worker pins itself while the console lists the threads; the listing
// shows one of the values set, never a half-written entry (ThreadSanitizer
// sees any unguarded field).
TEST(RaloXOsTls, ThreadListingWhileAThreadSetsItsAffinity) {
    RaloTestRoot root;
    root.initFiles();
    std::atomic<bool> ready{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        RaloCtrlMainThreadFuncData data = threadData(13, "RaloThr__013");
        RaloXOsTlsC mine(&data);
        mine.setAffinity(0x1, 3);
        ready = true;
        for (int round = 0; !done; ++round) mine.setAffinity(0x1, 3 + round % 2);
    });
    while (!ready) usleep(1000);
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_DGRAM, 0, pair));
    std::vector<std::string> rows;
    for (int listing = 0; listing < 200; ++listing) {
        RaloXOsTlsC::printf_thread_info(pair[0]);
        char text[600];
        for (ssize_t got; (got = recv(pair[1], text, sizeof text, MSG_DONTWAIT)) >= 0;) {
            const std::string line(text, static_cast<size_t>(got));
            if (line.rfind("13 ", 0) == 0) rows.push_back(line);
        }
    }
    done = true;
    worker.join();
    close(pair[0]);
    close(pair[1]);
    ASSERT_EQ(200u, rows.size());
    for (const std::string& row : rows) {
        EXPECT_NE(std::string::npos, row.find("0x00000001")) << row;
        const bool sockets = row.find("0x00000001     3 ") != std::string::npos ||
                             row.find("0x00000001     4 ") != std::string::npos;
        EXPECT_TRUE(sockets) << row;
    }
}

}  // namespace
