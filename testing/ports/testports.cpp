#include "testports.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <random>

namespace {

const unsigned lowestUnprivileged = 1024;
const unsigned rangeWanted = 20000;

struct RangeS {
    unsigned first;
    unsigned count;
};

// Below the kernel's own range if there is room, else above it.
RangeS portsOutsideTheKernelsRange()
{
    unsigned low = 32768;
    unsigned high = 60999;
    std::ifstream file("/proc/sys/net/ipv4/ip_local_port_range");
    file >> low >> high;
    const unsigned below = low > lowestUnprivileged ? low - lowestUnprivileged : 0;
    const unsigned above = high < 65535 ? 65535 - high : 0;
    if (below >= above) {
        const unsigned count = below < rangeWanted ? below : rangeWanted;
        return {low - count, count};
    }
    return {high + 1, above};
}

bool bindable(int socketType, unsigned port)
{
    const int sd = socket(AF_INET, socketType, 0);
    if (sd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool bound = bind(sd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(sd);
    return bound;
}

}  // namespace

std::uint16_t testports__freePort(int socketType)
{
    static const RangeS range = portsOutsideTheKernelsRange();
    // Drawn at random, so that tests running beside each other rarely try
    // the same port at the same time.
    static std::mutex lock;
    static std::minstd_rand draw(static_cast<unsigned>(getpid()) ^
                                 static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::lock_guard<std::mutex> guard(lock);
    for (unsigned tried = 0; range.count > 0 && tried < 1000; ++tried) {
        const unsigned port = range.first + draw() % range.count;
        if (bindable(socketType, port)) return static_cast<std::uint16_t>(port);
    }
    return 0;
}
