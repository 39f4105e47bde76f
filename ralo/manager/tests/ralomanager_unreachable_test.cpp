// Endpoints whose worker can no longer be told anything.

#include "support/raloproxy.h"

#include "RaloCoreC.h"
#include "RaloCtrlMainC.h"
#include "RaloCtrlWManC.h"
#include "raloTestSupport.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
    RaloCoreC& core = RaloCtrlWManC::getManager()->getCore();
    for (unsigned c = 0; c < core.getCoreCount(); ++c) {
        for (unsigned t = 0; t < core.getCore(c)->getThreadCount(); ++t) {
            if (RaloCtrlMainC* worker = core.getCore(c)->getThread(t)->getWorker()) {
                ASSERT_EQ(0, shutdown(worker->getCtrlSock().getSocket(), SHUT_WR));
            }
        }
    }
    raloproxy__free(700, 1);
    EXPECT_GE(raloproxy__waitTraces("Can't send RaloCtrlCmdThr1SocketRecvStop", 1), 1);
    EXPECT_TRUE(testwait__until([port] { return portFree(port); }, testwait__patienceMs));
    // The workers end on their closed command sockets; their threads give
    // back their per-thread state before the program may end.
    EXPECT_TRUE(ralotest__threadsGone("RaloThr__", 30000));
}

}  // namespace
