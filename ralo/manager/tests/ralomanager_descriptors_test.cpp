// Descriptors the manager's select cannot hold.

#include "support/raloproxy.h"

#include "RaloXOsConC.h"
#include "testwait.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace ralomanager_descriptors_test {

// Far beyond the 1024 bits of a select set, within the program's limit.
const int kHighDescriptor = 3000;

// The console's descriptors, as its threads set them.
struct ConsoleC : RaloXOsConC {
    using RaloXOsConC::setSockets;
};

// The manager closes the console's descriptor beyond its select set at
// once: the console's side sees the end of the stream, and the manager
// serves its commands on.
TEST(ManagerDescriptors, AConsoleDescriptorBeyondTheSelectSetIsClosedAtOnceAndTheManagerGoesOn) {
    raloproxy__start();
    rlimit limit{};
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &limit));
    if (limit.rlim_cur <= static_cast<rlim_t>(kHighDescriptor)) {
        limit.rlim_cur = kHighDescriptor + 1;
        if (limit.rlim_max < limit.rlim_cur) limit.rlim_max = limit.rlim_cur;
        ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &limit));
    }
    int pair[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
    ASSERT_EQ(kHighDescriptor, dup2(pair[0], kHighDescriptor));
    // The high descriptor is the only one left of that end.
    close(pair[0]);
    // The manager opens its console once, after its first answer.
    for (int waited = 0; waited < 30000 && RaloXOsConC::getRSd() < 0; waited += 10) usleep(10000);
    const int consoleRead = RaloXOsConC::getRSd();
    const int consoleWrite = RaloXOsConC::getWSd();
    ASSERT_GE(consoleRead, 0);
    ralotest__clearTraces();
    ConsoleC::setSockets(kHighDescriptor, -1);
    // A command wakes the manager, which then builds its set anew.
    EXPECT_TRUE(raloproxy__echoed());
    pollfd peer{pair[1], POLLIN, 0};
    ASSERT_EQ(1, poll(&peer, 1, 30000)) << "the console's side waits";
    char byte = 0;
    EXPECT_EQ(0, recv(pair[1], &byte, 1, MSG_DONTWAIT)) << "the end of the stream";
    // The stream ends with the shutdown, just before the close.
    EXPECT_TRUE(testwait__until([] { return fcntl(kHighDescriptor, F_GETFD) == -1 && errno == EBADF; }, 30000))
        << "the descriptor is closed";
    EXPECT_EQ(-1, RaloXOsConC::getFdInput());
    EXPECT_EQ(1, raloproxy__waitTraces("descriptor 3000 >= FD_SETSIZE=1024: not watched", 1));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(raloproxy__echoed()) << i;
    EXPECT_EQ(1, ralotest__countTraces("descriptor 3000 >= FD_SETSIZE=1024: not watched")) << "closed once";
    ConsoleC::setSockets(consoleRead, consoleWrite);
    EXPECT_TRUE(raloproxy__echoed());
    close(pair[1]);
}

}  // namespace
