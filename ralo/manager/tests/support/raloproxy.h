#pragma once
// The whole proxy in the test program, started once through RaloCtrlC
// under a temporary OSEL_ROOT, commanded through RaloCtrlC and answering
// through recvCmds; parties are real UDP sockets on loopback.

#include "RaloCtrlCmdS.h"
#include "raloTraceCollector.h"
#include "testwait.h"

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

class RaloTestRoot;

constexpr std::uint32_t loopbackAddress = 0x7F000001u;

// Starts the proxy on the first call; the root lives as long as the program.
const RaloTestRoot& raloproxy__start();
// Waits until at least count lines hold the part (a loaded machine may hold
// the proxy's threads back for seconds); their number then.
int raloproxy__waitTraces(const std::string& part, int count, int timeoutMs = 30000);
// The next answer of the reply queue; fails the test when its code differs.
RaloCtrlCmdBufS raloproxy__answer(std::uint32_t code);
std::uint32_t raloproxy__word(const RaloCtrlCmdBufS& record, unsigned offset);
// The manager's echo (code 40), awaited with patience: true when it came.
bool raloproxy__echoed();
// The worker of an endpoint with a socket has taken every record sent to
// it before: a test record (90) goes behind them, and its trace shows when
// the worker took it.
void raloproxy__workerCaughtUp(std::uint32_t portRef, std::uint32_t channel);
// A UDP port on loopback that nothing uses at the moment.
std::uint16_t raloproxy__freePort();

class PartyC {
public:
    PartyC();
    ~PartyC();
    PartyC(PartyC const&) = delete;
    PartyC& operator=(PartyC const&) = delete;

    std::uint16_t port() const { return port_; }
    int fd() const { return fd_; }
    void sendTo(std::uint16_t port, const std::vector<unsigned char>& bytes) const;
    // Waits up to timeoutMs for a datagram; empty when none came.
    std::vector<unsigned char> receive(int timeoutMs = testwait__patienceMs) const;
    // Everything waiting now is read and dropped.
    void drain() const;

private:
    int fd_;
    std::uint16_t port_;
};

// One direction of an endpoint: local port on loopback, the party as peer,
// and an SDES crypto text (empty for plain RTP). 0 when the command went.
int raloproxy__open(bool send, std::uint32_t portRef, std::uint32_t channel, std::uint16_t localPort, const PartyC& party,
                    const std::string& crypto = "");
// Sends the command and checks its answer's result word.
void raloproxy__alloc(std::uint32_t portRef, std::uint32_t channel);
void raloproxy__free(std::uint32_t portRef, std::uint32_t channel, std::uint32_t result = 1);
void raloproxy__openChecked(bool send, std::uint32_t portRef, std::uint32_t channel, std::uint16_t localPort,
                            const PartyC& party, const std::string& crypto = "", std::uint32_t result = 0);
// Allocates the endpoint and opens it both ways.
void raloproxy__openBoth(std::uint32_t portRef, std::uint32_t channel, std::uint16_t localPort, const PartyC& party,
                         const std::string& crypto = "");
void raloproxy__connect(bool connect, bool twoWay, std::uint32_t dstPortRef, std::uint32_t dstChannel,
                        std::uint32_t srcPortRef, std::uint32_t srcChannel, std::uint32_t result = 0);
// Two parties on channels 1 and 2 of one port reference, each with a local
// port of its own.
struct RaloCallS {
    std::uint32_t portRef;
    PartyC a;
    PartyC b;
    std::uint16_t localA = raloproxy__freePort();
    std::uint16_t localB = raloproxy__freePort();

    explicit RaloCallS(std::uint32_t port) : portRef(port) {}

    void openBoth(const std::string& cryptoA = "", const std::string& cryptoB = "") {
        raloproxy__openBoth(portRef, 1, localA, a, cryptoA);
        raloproxy__openBoth(portRef, 2, localB, b, cryptoB);
    }
    // Opens both and connects them both ways.
    void connectBoth() {
        openBoth();
        raloproxy__connect(true, true, portRef, 2, portRef, 1);
    }
    void freeBoth() {
        raloproxy__free(portRef, 1);
        raloproxy__free(portRef, 2);
    }
};
// True when a packet sent by from to fromPort arrives at to within the time.
bool raloproxy__relays(const PartyC& from, std::uint16_t fromPort, const PartyC& to, std::uint16_t sequence);
