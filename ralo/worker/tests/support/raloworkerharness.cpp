#include "raloworkerharness.h"

#include "RaloCtrlWThrC.h"
#include "RaloEnvC.h"
#include "RaloXOsMemC.h"
#include "raloTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

UdpSocketC::UdpSocketC() : fd_(socket(AF_INET, SOCK_DGRAM, 0)), address_()
{
    address_.sin_family = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address_);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address_), sizeof(address_)) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length) != 0) {
        ADD_FAILURE() << "UDP socket: " << std::strerror(errno);
    }
}

UdpSocketC::~UdpSocketC()
{
    close(fd_);
}

void UdpSocketC::sendTo(const UdpSocketC& to, const std::vector<unsigned char>& bytes) const
{
    const ssize_t sent = sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to.address_),
                                sizeof(to.address_));
    EXPECT_EQ(static_cast<ssize_t>(bytes.size()), sent) << std::strerror(errno);
}

std::vector<unsigned char> UdpSocketC::receive(int timeoutMs) const
{
    pollfd waitFor = {fd_, POLLIN, 0};
    if (poll(&waitFor, 1, timeoutMs) != 1) {
        return {};
    }
    std::vector<unsigned char> bytes(2048);
    const ssize_t length = recv(fd_, bytes.data(), bytes.size(), 0);
    bytes.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return bytes;
}

bool UdpSocketC::hasWaiting() const
{
    pollfd waitFor = {fd_, POLLIN, 0};
    return poll(&waitFor, 1, 0) == 1;
}

WorkerHarnessC::WorkerHarnessC() : creator_(RaloCtrlMainTypeRelayWorker)
{
    RaloEnvC::traceEnable(ralotest__collectTrace);
    RaloCtrlWThrC::registerKinds();
    EXPECT_EQ(0, creator_.getInitResult());
    EXPECT_EQ(0, creator_.setThreadStartFunc(RaloEnvC::createThread));
    EXPECT_EQ(0, creator_.RaloCtrlMainThreadOpen());
}

WorkerHarnessC::~WorkerHarnessC()
{
    if (!commandsClosed_) {
        RaloCtrlCmdS shutDown = {8, RaloCtrlCmdThr1ShutDown};
        send(&shutDown);
    }
    workerGone();
    RaloEnvC::traceEnable(nullptr);
}

void WorkerHarnessC::closeCommands()
{
    commandsClosed_ = true;
    ASSERT_EQ(0, shutdown(creator_.getCtrlSock().getSocket(), SHUT_WR));
}

// The worker closes its end of the pair before its thread has ended: the
// thread still gives back its per-thread state (OpenSSL's error queue among
// it), which a program that ended meanwhile would count as leaked.
bool WorkerHarnessC::workerGone(int timeoutMs)
{
    const int sock = creator_.getCtrlSock().getSocket();
    char discard[512];
    pollfd waitFor = {sock, POLLIN, 0};
    bool closed = false;
    while (!closed && poll(&waitFor, 1, timeoutMs) == 1) {
        closed = read(sock, discard, sizeof(discard)) <= 0;
    }
    return closed && ralotest__threadsGone(creator_.getThreadName(), timeoutMs);
}

void WorkerHarnessC::send(RaloCtrlCmdS* record)
{
    ASSERT_EQ(0, creator_.SendCmd(&record));
}

void WorkerHarnessC::sendTogether(RaloCtrlCmdS* first, RaloCtrlCmdS* second)
{
    std::vector<unsigned char> bytes(reinterpret_cast<unsigned char*>(first),
                                     reinterpret_cast<unsigned char*>(first) + first->len);
    bytes.insert(bytes.end(), reinterpret_cast<unsigned char*>(second),
                 reinterpret_cast<unsigned char*>(second) + second->len);
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
              ::send(creator_.getCtrlSock().getSocket(), bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

RaloCtrlCmdBufS WorkerHarnessC::next()
{
    RaloCtrlCmdBufS record = {};
    RaloCtrlSockC& sock = creator_.getCtrlSock();
    pollfd waitFor = {sock.getSocket(), POLLIN, 0};
    if (poll(&waitFor, 1, 10000) != 1 || sock.CtrlRecv() != 0) {
        ADD_FAILURE() << "no record from the worker";
        return record;
    }
    std::memcpy(&record, sock.getRecord(), sock.getRecord()->len);
    return record;
}

RaloCtrlCmdThr1SocketRecvStartS WorkerHarnessC::startRecord(unsigned index, const RelayPathS& path, RaloCtrlCmdE code)
{
    RaloCtrlCmdThr1SocketRecvStartS record;
    std::memset(&record, 0, sizeof(record));
    record.head = {sizeof(record), code};
    record.index = index;
    record.endPointId = 0x7FFF0100 + index;
    record.recv.coreSockUseId = 0x7FFF0200 + index;
    record.recv.udpId = 0x7FFF0300 + index;
    record.recv.socket = path.recvSocket.fd();
    record.recv.portRef = 3;
    record.recv.channel = index;
    record.recv.addressLength = sizeof(sockaddr_in);
    record.recv.address = path.sender.address();
    record.send.coreSockUseId = 0x7FFF0400 + index;
    record.send.udpId = 0x7FFF0500 + index;
    record.send.socket = path.sendSocket.fd();
    record.send.portRef = 4;
    record.send.channel = index;
    record.send.addressLength = sizeof(sockaddr_in);
    record.send.address = path.receiver.address();
    return record;
}

void WorkerHarnessC::start(RaloCtrlCmdThr1SocketRecvStartS record)
{
    const RaloCtrlCmdThr1SocketRecvStartS sent = record;
    send(&record.head);
    const RaloCtrlCmdBufS answer = next();
    RaloCtrlCmdThr1SocketRecvStartS expected = sent;
    expected.head.cmd = RaloCtrlCmdThr2SocketRecvStart;
    expected.result = 0;
    EXPECT_EQ(0, std::memcmp(&expected, &answer, sizeof(expected)));
}

void WorkerHarnessC::stop(unsigned index)
{
    RaloCtrlCmdThr1SocketRecvStopS record = {{sizeof(record), RaloCtrlCmdThr1SocketRecvStop}, 0, 0, index, 0, 0};
    send(&record.head);
    const RaloCtrlCmdBufS answer = next();
    EXPECT_EQ(RaloCtrlCmdThr2SocketRecvStop, answer.head.cmd);
}

std::unique_ptr<RaloCtrlCmdThr3CounterDataS[]> WorkerHarnessC::counters(unsigned heartBeat, bool* reported)
{
    RaloCtrlCmdThr1CounterRequestS request = {{sizeof(request), RaloCtrlCmdThr1CounterRequest}, 0, heartBeat, 20, 0, 0};
    send(&request.head);
    // A stop of an idle slot is answered after any report of the request.
    RaloCtrlCmdThr1SocketRecvStopS stop = {
        {sizeof(stop), RaloCtrlCmdThr1SocketRecvStop}, 0, 0, RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD - 1, 0, 0};
    send(&stop.head);
    RaloCtrlCmdBufS record = next();
    *reported = record.head.cmd == RaloCtrlCmdThr3CounterData;
    std::unique_ptr<RaloCtrlCmdThr3CounterDataS[]> entries;
    if (*reported) {
        RaloCtrlCmdThr3CounterReportS report;
        std::memcpy(&report, &record, sizeof(report));
        EXPECT_EQ(sizeof(report), report.head.len);
        EXPECT_EQ(heartBeat, report.heartBeat);
        entries.reset(new RaloCtrlCmdThr3CounterDataS[RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD]);
        std::memcpy(entries.get(), report.counters,
                    sizeof(RaloCtrlCmdThr3CounterDataS) * RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD);
        void* block = report.counters;
        EXPECT_EQ(RaloXOsMemC::kindQueue, RaloXOsMemC::getKind(block));
        RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block);
        record = next();
    }
    EXPECT_EQ(RaloCtrlCmdThr2SocketRecvStop, record.head.cmd);
    return entries;
}

RaloCtrlIpOpenOneWayDataCipher cipherOf(unsigned suite, const unsigned char keyAndSalt[30])
{
    RaloCtrlIpOpenOneWayDataCipher cipher;
    std::memset(&cipher, 0, sizeof(cipher));
    cipher.RtpCipher = suite;
    cipher.MasterKeyLength = 16;
    cipher.SaltLength = 14;
    std::memcpy(cipher.MasterKey, keyAndSalt, 16);
    std::memcpy(cipher.Salt, keyAndSalt + 16, 14);
    cipher.SecureStringLen = 60;
    return cipher;
}
