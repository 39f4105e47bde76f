#include "raloproxy.h"

#include "RaloCtrlC.h"
#include "RaloCtrlMainC.h"
#include "RaloCtrlWManC.h"
#include "RaloEnvC.h"
#include "raloTestSupport.h"
#include "testports.h"
#include "srtppeer.h"
#include "testcpus.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

int raloproxy__waitTraces(const std::string& part, int count, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs && ralotest__countTraces(part) < count; waited += 10) usleep(10000);
    return ralotest__countTraces(part);
}

const RaloTestRoot& raloproxy__start() {
    // Its workers run on its default core wherever the test is confined.
    static const TestCpuZeroC withCpuZero;
    static RaloTestRoot* root = [] {
        auto* made = new RaloTestRoot(true);
        // Bit 0 hands the trace lines to the collector.
        ralotest__writeFile(made->iniFile(), "iniFileVersion = 2\ntokenA = raloBits1:1\n");
        RaloEnvC::traceEnable(ralotest__collectTrace);
        RaloCtrlWManC::registerKinds();
        RaloCtrlC::Start("/home/orbalin/sw", "/home/orbalin/sw/lm");
        // The answer to the queue-state command of the start.
        raloproxy__answer(RaloCtrlCmdMan2QueueState);
        return made;
    }();
    return *root;
}

RaloCtrlCmdBufS raloproxy__answer(std::uint32_t code) {
    RaloCtrlCmdBufS copy{};
    unsigned requester = 0;
    unsigned length = 0;
    const RaloCtrlCmdS* record = RaloCtrlC::recvCmds(&requester, &length);
    if (record == nullptr) {
        ADD_FAILURE() << "no answer, expected " << code;
        return copy;
    }
    std::memcpy(&copy, record, record->len <= sizeof copy ? record->len : sizeof copy);
    EXPECT_EQ(copy.head.cmd, code);
    return copy;
}

std::uint32_t raloproxy__word(const RaloCtrlCmdBufS& record, unsigned offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof value);
    return value;
}

bool raloproxy__echoed() {
    RaloCtrlCmdS record = {RaloCtrlCmdMinLen, RaloCtrlCmdMan1Test40};
    RaloCtrlCmdS* head = &record;
    if (RaloCtrlManagerCtrl->SendCmd(&head) != 0) return false;
    RaloCtrlCmdBufS answer{};
    RaloCtrlCmdS* into = &answer.head;
    for (int waited = 0; waited < 10000; waited += 5) {
        if (RaloCtrlManagerCtrl->RecvCmd(&into) == 0) return answer.head.cmd == RaloCtrlCmdMan2Test41;
        usleep(5000);
    }
    return false;
}

void raloproxy__workerCaughtUp(std::uint32_t portRef, std::uint32_t channel) {
    const int before = ralotest__countTraces("EndPointTestData");
    RaloCtrlCmdMan1EndPointTestDataS record{};
    record.head = {sizeof record, RaloCtrlCmdMan1EndPointTestData};
    record.portRef = portRef;
    record.channel = channel;
    RaloCtrlCmdS* head = &record.head;
    ASSERT_EQ(RaloCtrlManagerCtrl->SendCmd(&head), 0);
    raloproxy__answer(RaloCtrlCmdMan2EndPointTestData);
    ASSERT_GT(raloproxy__waitTraces("EndPointTestData", before + 1), before);
}

std::uint16_t raloproxy__freePort() { return testports__freePort(SOCK_DGRAM); }

PartyC::PartyC() : fd_(socket(AF_INET, SOCK_DGRAM, 0)), port_(0) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(loopbackAddress);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

PartyC::~PartyC() { close(fd_); }

void PartyC::sendTo(std::uint16_t to, const std::vector<unsigned char>& bytes) const {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(loopbackAddress);
    address.sin_port = htons(to);
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&address), sizeof address);
}

std::vector<unsigned char> PartyC::receive(int timeoutMs) const {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return {};
    std::vector<unsigned char> bytes(2048);
    const ssize_t length = recv(fd_, bytes.data(), bytes.size(), 0);
    bytes.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return bytes;
}

void PartyC::drain() const {
    while (!receive(0).empty()) {
    }
}

int raloproxy__open(bool send, std::uint32_t portRef, std::uint32_t channel, std::uint16_t localPort, const PartyC& party,
                    const std::string& crypto) {
    RaloCtrlIpOpenOneWayPara para{};
    para.direction = send ? 1 : 0;
    para.portRef = portRef;
    para.channel = channel;
    para.remoteAddr = loopbackAddress;
    para.remotePort = party.port();
    para.localAddr = loopbackAddress;
    para.localPort = localPort;
    para.dataCipher.SecureStringPtr = crypto.empty() ? nullptr : crypto.c_str();
    return RaloCtrlC::IpOpenOneWayV2(0x1234, false, &para);
}

void raloproxy__alloc(std::uint32_t portRef, std::uint32_t channel) {
    ASSERT_EQ(RaloCtrlC::AllocateEndPoint(0x1234, portRef, channel), 0);
    EXPECT_EQ(raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2EndPointAlloc), 8), 1u);
}

void raloproxy__free(std::uint32_t portRef, std::uint32_t channel, std::uint32_t result) {
    ASSERT_EQ(RaloCtrlC::FreeEndPoint(0x1234, portRef, channel), 0);
    EXPECT_EQ(raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2EndPointFree), 8), result);
}

void raloproxy__openChecked(bool send, std::uint32_t portRef, std::uint32_t channel, std::uint16_t localPort,
                            const PartyC& party, const std::string& crypto, std::uint32_t result) {
    ASSERT_EQ(raloproxy__open(send, portRef, channel, localPort, party, crypto), 0);
    EXPECT_EQ(raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2IpOpenOneWay), 8), result);
}

void raloproxy__openBoth(std::uint32_t portRef, std::uint32_t channel, std::uint16_t localPort, const PartyC& party,
                         const std::string& crypto) {
    raloproxy__alloc(portRef, channel);
    for (bool send : {false, true}) raloproxy__openChecked(send, portRef, channel, localPort, party, crypto);
}

void raloproxy__connect(bool connect, bool twoWay, std::uint32_t dstPortRef, std::uint32_t dstChannel,
                        std::uint32_t srcPortRef, std::uint32_t srcChannel, std::uint32_t result) {
    ASSERT_EQ(RaloCtrlC::ConnectEndPoints(0x1234, connect, twoWay, dstPortRef, dstChannel, srcPortRef, srcChannel), 0);
    EXPECT_EQ(raloproxy__word(raloproxy__answer(RaloCtrlCmdMan2ConnectEndPoints), 8), result);
}

bool raloproxy__relays(const PartyC& from, std::uint16_t fromPort, const PartyC& to, std::uint16_t sequence) {
    const std::vector<unsigned char> packet = srtpPeerRtpPacket(0x51, sequence, sequence * 160u, std::vector<unsigned char>(160, 0x5A));
    // A slot started a moment ago may not watch its socket yet: try again,
    // for as long as a loaded machine may hold the worker back.
    for (int attempt = 0; attempt < 120; ++attempt) {
        from.sendTo(fromPort, packet);
        const std::vector<unsigned char> got = to.receive(250);
        if (got == packet) {
            to.drain();
            return true;
        }
    }
    return false;
}
