// The proxy's environment: time measurement, loopback socket pairs, the
// process's CPU mask, trace lines and the fatal ends.

#include "RaloEnvC.h"
#include "RaloFileC.h"
#include "RaloPathNameC.h"
#include "RaloXOsConC.h"
#include "RaloXOsMemC.h"
#include "raloTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace raloenv_test {

unsigned short localPort(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    EXPECT_EQ(htonl(INADDR_LOOPBACK), address.sin_addr.s_addr);
    return ntohs(address.sin_port);
}

int boundTo(unsigned short port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    EXPECT_EQ(0, bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address));
    return socket;
}

// Sends and receives one byte each way.
void expectConnected(const int pair[2]) {
    char byte = 'x';
    ASSERT_EQ(1, send(pair[0], &byte, 1, 0));
    ASSERT_EQ(1, recv(pair[1], &byte, 1, 0));
    ASSERT_EQ(1, send(pair[1], &byte, 1, 0));
    ASSERT_EQ(1, recv(pair[0], &byte, 1, 0));
}

TEST(RaloEnvTimer, ElapsedMicroseconds) {
    struct Case {
        timeval start, now;
        unsigned expected;
    };
    const Case cases[] = {{{1, 900000}, {2, 100000}, 200000},
                          {{5, 100}, {5, 350}, 250},
                          {{5, 350}, {5, 100}, 0},
                          {{6, 0}, {5, 999999}, 0},
                          {{1, 0}, {4, 5}, 3000005}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, raloenv__elapsedMicroseconds(c.start, c.now));
}

TEST(RaloEnvTimer, MeasuresFromTheStart) {
    void* timer = nullptr;
    RaloEnvC::TimerInit(&timer);
    ASSERT_NE(nullptr, timer);
    usleep(20000);
    const unsigned elapsed = RaloEnvC::TimerDelta(timer);
    EXPECT_GE(elapsed, 20000u);
    RaloEnvC::TimerStart(timer);
    EXPECT_LT(RaloEnvC::TimerDelta(timer), elapsed);
    RaloEnvC::TimerExit(&timer);
    EXPECT_EQ(nullptr, timer);
}

TEST(RaloEnvSocketPair, FirstPairBindsPort60000AndSkipsATakenPort) {
    if (!ralotest__ownNetwork()) GTEST_SKIP() << "needs a network namespace of its own";
    int first[2];
    ASSERT_EQ(0, RaloEnvC::GetSocketPair(first));
    EXPECT_EQ(60000, localPort(first[0]));
    expectConnected(first);

    const int taken = boundTo(60001);
    int second[2];
    ASSERT_EQ(0, RaloEnvC::GetSocketPair(second));
    EXPECT_EQ(60002, localPort(second[0]));
    expectConnected(second);
    EXPECT_LE(RaloEnvC::getMinSocket(), first[0]);
    EXPECT_GE(RaloEnvC::getMaxSocket(), second[1]);
    close(taken);
}

TEST(RaloEnvSocketPair, GivesUpAfter51TakenPorts) {
    if (!ralotest__ownNetwork()) GTEST_SKIP() << "needs a network namespace of its own";
    std::vector<int> taken;
    for (unsigned short port = 60000; port <= 60050; ++port) taken.push_back(boundTo(port));
    int pair[2] = {7, 7};
    EXPECT_EQ(-1, RaloEnvC::GetSocketPair(pair));
    EXPECT_EQ(-1, pair[0]);
    EXPECT_EQ(-1, pair[1]);
    // The next attempt goes on from port 60051.
    ASSERT_EQ(0, RaloEnvC::GetSocketPair(pair));
    EXPECT_EQ(60051, localPort(pair[0]));
    for (int socket : taken) close(socket);
}

TEST(RaloEnvSocketPair, NullArgumentIsEinval) {
    errno = 0;
    EXPECT_EQ(-1, RaloEnvC::GetSocketPair(nullptr));
    EXPECT_EQ(EINVAL, errno);
}

TEST(RaloEnvSocketPair, StrangerConnectingFirstIsKeptOut) {
    const int listener = RaloEnvC::envsocket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ASSERT_EQ(0, listen(listener, 1));

    const int stranger = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(0, connect(stranger, reinterpret_cast<sockaddr*>(&address), sizeof address));
    const int client = boundTo(61000);
    ASSERT_EQ(0, connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address));

    const int server = raloenv__acceptOwnClient(listener, client);
    ASSERT_GE(server, 0);
    const int pair[2] = {client, server};
    expectConnected(pair);
    // The stranger's connection was closed.
    char byte;
    EXPECT_EQ(0, recv(stranger, &byte, 1, 0));
}

// The mask a child confined to the CPUs computes.
unsigned maskConfinedTo(const std::vector<int>& cpus) {
    int pipeEnds[2];
    EXPECT_EQ(0, pipe(pipeEnds));
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        unsigned mask = 0xFFFFFFFFu;
        if (sched_setaffinity(0, sizeof set, &set) == 0) mask = RaloEnvC::getProcessAffinityMask();
        (void)!write(pipeEnds[1], &mask, sizeof mask);
        _exit(0);
    }
    unsigned mask = 0;
    EXPECT_EQ(static_cast<ssize_t>(sizeof mask), read(pipeEnds[0], &mask, sizeof mask));
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return mask;
}

TEST(RaloEnvAffinity, TheKthAllowedCpuAmongTheFirstNGetsBitK) {
    cpu_set_t own;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof own, &own));
    for (int cpu = 0; cpu < 4; ++cpu) {
        if (!CPU_ISSET(cpu, &own)) GTEST_SKIP() << "needs CPUs 0 to 3";
    }
    const struct {
        std::vector<int> cpus;
        unsigned mask;
    } rows[] = {{{0, 1, 2, 3}, 0x0Fu}, {{2, 3}, 0u}, {{1}, 0u}, {{1, 2, 3}, 0x03u}, {{0, 2}, 0x01u}};
    for (const auto& row : rows) {
        EXPECT_EQ(row.mask, maskConfinedTo(row.cpus)) << "CPUs starting " << row.cpus.front() << ", " << row.cpus.size();
    }
}

TEST(RaloEnvSystem, RunsAsRoot) { EXPECT_EQ(getuid() == 0, RaloEnvC::IamRoot()); }

std::vector<std::string> sunk;

void collect(RaloCtrlTraceEntryS* entry) {
    sunk.emplace_back(std::string(entry->kindText) + " " + entry->text);
    RaloEnvC::traceEntryBack(&entry);
}

TEST(RaloEnvTrace, LinesGoToTheLogAndTheSinkByKind) {
    RaloTestRoot root;
    root.initFiles();
    RaloEnvC::traceEnable(collect);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "information %i", 1);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceNC, "constructed");
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceND, "destructed");
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "# log only");
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "%s", "");
    RaloEnvC::trace(__FILE__, __LINE__, static_cast<RaloEnvTraceType>(42), "odd kind");
    RaloEnvC::traceEnable(nullptr);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "after the sink");

    const std::vector<std::string> expectedLog = {"In information 1", "Tr # log only", "!? odd kind", "Tr after the sink"};
    std::vector<std::string> log;
    for (const std::string& line : root.logLines()) {
        if (line.find("getSocketPair") == std::string::npos) log.push_back(line);
    }
    EXPECT_EQ(expectedLog, log);
    const std::vector<std::string> expectedSink = {"In information 1", "!? odd kind"};
    EXPECT_EQ(expectedSink, sunk);
}

TEST(RaloEnvTrace, LongTextIsCutTo797Characters) {
    RaloTestRoot root;
    root.initFiles();
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "%s", std::string(900, 'a').c_str());
    const std::vector<std::string> log = root.logLines();
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ("Tr " + std::string(797, 'a'), log[0]);
}

TEST(RaloEnvTrace, LineHasThreadNumberAndTimePrefix) {
    RaloTestRoot root;
    root.initFiles();
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "prefixed");
    const std::string content = ralotest__readFile(root.currentLog());
    unsigned thread = 99, seconds = 0, fraction = 99999;
    char text[40] = {};
    ASSERT_EQ(4, std::sscanf(content.c_str(), "%3u %10u.%4u In %39s", &thread, &seconds, &fraction, text)) << content;
    EXPECT_EQ(0u, thread);
    EXPECT_STREQ("prefixed", text);
    EXPECT_EQ(' ', content[3]);
    EXPECT_EQ('.', content[14]);
    EXPECT_LT(fraction, 10000u);
}

TEST(RaloEnvTrace, HeartBeatsShowAsOneLineBeforeTheNextCallLine) {
    RaloTestRoot root;
    root.initFiles();
    RaloEnvC::traceHeartBeat(4);
    RaloEnvC::traceHeartBeat(5);
    RaloEnvC::traceHeartBeat(6);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "call");
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceCN, "next call");
    const std::vector<std::string> expected = {"CN /* RALO Test */ retInt = RaloCtrlC::HeartBeats( 4, 6);", "CN call",
                                               "CN next call"};
    EXPECT_EQ(expected, root.logLines());
}

TEST(RaloEnvTraceDeathTest, ExTraceEndsWith777AfterItsLine) {
    RaloTestRoot root;
    root.initFiles();
    EXPECT_EXIT(
        {
            std::atexit(RaloEnvC::atExit);
            RaloEnvC::trace("fatal.cpp", 321, RaloEnvTraceEx, "broken %s", "invariant");
        },
        ::testing::ExitedWithCode(777 & 0xFF), "");
    EXPECT_TRUE(root.logged("Ex broken invariant"));
}

void nestedExit() { RaloEnvC::trace("nested.cpp", 1, RaloEnvTraceEx, "nested"); }

TEST(RaloEnvTraceDeathTest, ExTracesNestedMoreThanFiveTimesEndWith707) {
    RaloTestRoot root;
    root.initFiles();
    EXPECT_EXIT(
        {
            for (int handler = 0; handler < 5; ++handler) std::atexit(nestedExit);
            RaloEnvC::trace("fatal.cpp", 1, RaloEnvTraceEx, "first");
        },
        ::testing::ExitedWithCode(707 & 0xFF), "");
    int nested = 0;
    for (const std::string& line : root.logLines()) nested += line == "Ex nested";
    EXPECT_EQ(4, nested);
}

TEST(RaloEnvConsole, AnswerWithoutConsoleSocketIsMinusOne) {
    EXPECT_EQ(-1, RaloXOsConC::printf(-1, 'T', "nobody %s", "listens"));
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_DGRAM, 0, pair));
    EXPECT_EQ(0, RaloXOsConC::printf(pair[0], 'T', "%s", std::string(600, 'z').c_str()));
    char text[700];
    EXPECT_EQ(500, recv(pair[1], text, sizeof text, 0));
    close(pair[0]);
    close(pair[1]);
}

TEST(RaloEnvPathName, BuiltStepByStep) {
    RaloPathNameC path;
    EXPECT_STREQ("", path.getPathName());
    path.setBaseName("/home/orbalin/sw");
    path.expandBaseName("ralo");
    path.setFileName("c2.bash");
    EXPECT_STREQ("/home/orbalin/sw/ralo/c2.bash", path.getPathName());
    path.setBaseName("/other");
    EXPECT_STREQ("/other", path.getPathName());
}

}  // namespace
