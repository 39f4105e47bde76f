// Endpoints whose worker can no longer be told anything.

#include "support/raloproxy.h"

#include "RaloCoreC.h"
#include "RaloCtrlC.h"
#include "RaloCtrlMainC.h"
#include "RaloCtrlWManC.h"
#include "raloTestSupport.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ralomanager_unreachable_test {

// True when a socket of this program's own can take the port.
bool portFree(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(loopbackAddress);
    address.sin_port = htons(port);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

// The manager's ends of the workers' command sockets, in the order in which
// the workers are offered new streams. The manager lets a worker go once it
// finds it ended: it takes up a command sent after these reads only after
// them.
std::vector<int> workerSockets() {
    std::vector<int> descriptors;
    RaloCoreC& core = RaloCtrlWManC::getManager()->getCore();
    for (unsigned c = 0; c < core.getCoreCount(); ++c) {
        for (unsigned t = 0; t < core.getCore(c)->getThreadCount(); ++t) {
            if (RaloCtrlMainC* worker = core.getCore(c)->getThread(t)->getWorker()) {
                descriptors.push_back(worker->getCtrlSock().getSocket());
            }
        }
    }
    EXPECT_TRUE(raloproxy__echoed());
    return descriptors;
}

TEST(ManagerUnreachableWorker, FreeingAnEndpointLetsItsPortGoWhenTheStopCannotBeSent) {
    raloproxy__start();
    PartyC party;
    const std::uint16_t port = raloproxy__freePort();
    ralotest__clearTraces();
    raloproxy__alloc(700, 1);
    raloproxy__openChecked(false, 700, 1, port, party);
    ASSERT_GE(raloproxy__waitTraces("SocketRecvStart", 1), 1);
    ASSERT_FALSE(portFree(port));
    // The manager's way to every worker closed, as when they have ended.
    for (const int descriptor : workerSockets()) ASSERT_EQ(0, shutdown(descriptor, SHUT_WR));
    raloproxy__free(700, 1);
    EXPECT_GE(raloproxy__waitTraces("Can't send RaloCtrlCmdThr1SocketRecvStop", 1), 1);
    EXPECT_TRUE(testwait__until([port] { return portFree(port); }, testwait__patienceMs));
    // The workers end on their closed command sockets; their threads give
    // back their per-thread state before the program may end.
    EXPECT_TRUE(ralotest__threadsGone("RaloThr__", 30000));
}

// The first worker in line ends; the manager finds the end of its command
// stream. New streams go to the next worker and relay, no start and no
// heartbeat record is sent to the one that has gone.
TEST(ManagerUnreachableWorker, AWorkerWhoseLoopHasEndedTakesNoNewStreamAndNoHeartbeatRecord) {
    raloproxy__start();
    RaloCoreC& core = RaloCtrlWManC::getManager()->getCore();
    ASSERT_EQ(1u, core.getCoreCount());
    ASSERT_GE(core.getCore(0)->getThreadCount(), 2u) << "a second worker for the streams";
    RaloCtrlMainC* first = core.getCore(0)->getThread(0)->getWorker();
    ASSERT_NE(nullptr, first);
    const std::string name = first->getThreadName();
    const std::vector<int> descriptors = workerSockets();
    ASSERT_EQ(0, shutdown(descriptors.front(), SHUT_WR));
    // The worker closes its end before its thread ends, so the manager has
    // read the end of the stream when it takes up the next command but one.
    ASSERT_TRUE(ralotest__threadsGone(name, testwait__patienceMs));
    ASSERT_TRUE(raloproxy__echoed());
    RaloCallS call(710);
    call.connectBoth();
    EXPECT_TRUE(raloproxy__relays(call.a, call.localA, call.b, 1));
    EXPECT_TRUE(raloproxy__relays(call.b, call.localB, call.a, 2));
    for (unsigned count = 1; count <= 3; ++count) {
        ASSERT_EQ(0, RaloCtrlC::HeartBeat(0, count));
        raloproxy__answer(RaloCtrlCmdMan2HeartBeat);
    }
    EXPECT_EQ(1, ralotest__countTraces("worker " + name + " gone: it takes no new stream"));
    EXPECT_EQ(0, ralotest__countTraces("Can't send"));
    EXPECT_EQ(0, ralotest__countTraces("failed: send()"));
    call.freeBoth();
}

}  // namespace
