// Descriptors the manager's select cannot hold.

#include "support/raloproxy.h"

#include "RaloXOsConC.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ralomanager_descriptors_test {

// Far beyond the 1024 bits of a select set, within the program's limit.
const int kHighDescriptor = 3000;

// The console's descriptors, as its threads set them.
struct ConsoleC : RaloXOsConC {
    using RaloXOsConC::setSockets;
};

TEST(ManagerDescriptors, AConsoleDescriptorBeyondTheSelectSetIsLeftOutAndTheManagerGoesOn) {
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
    // The manager opens its console once, after its first answer.
    for (int waited = 0; waited < 30000 && RaloXOsConC::getRSd() < 0; waited += 10) usleep(10000);
    const int consoleRead = RaloXOsConC::getRSd();
    const int consoleWrite = RaloXOsConC::getWSd();
    ASSERT_GE(consoleRead, 0);
    ralotest__clearTraces();
    ConsoleC::setSockets(kHighDescriptor, -1);
    ASSERT_EQ(2, write(pair[1], "h\n", 2));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(raloproxy__echoed()) << i;
    EXPECT_EQ(1, raloproxy__waitTraces("descriptor 3000 >= FD_SETSIZE=1024: not watched", 1));
    ConsoleC::setSockets(consoleRead, consoleWrite);
    EXPECT_TRUE(raloproxy__echoed());
    close(kHighDescriptor);
    close(pair[0]);
    close(pair[1]);
}

}  // namespace
