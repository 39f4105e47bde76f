// One datagram from outside on a relay worker's slot, handled by the
// worker's select pass as in the running proxy: on a plain slot, on one
// whose receive side is SRTP (unprotect, then protect for an SRTP target)
// and on one that protects plain packets for an SRTP target. The slots are
// set up by the worker's own start command; the sockets are UDP on loopback,
// as the worker reads datagrams only from sockets.
#include "RaloCtrlMainC.h"
#include "RaloCtrlWThrC.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct UdpS {
    int fd;
    sockaddr_in address;
};

UdpS bound()
{
    UdpS udp{socket(AF_INET, SOCK_DGRAM, 0), {}};
    udp.address.sin_family = AF_INET;
    udp.address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof udp.address;
    if (udp.fd < 0 || bind(udp.fd, reinterpret_cast<sockaddr*>(&udp.address), sizeof udp.address) != 0 ||
        getsockname(udp.fd, reinterpret_cast<sockaddr*>(&udp.address), &length) != 0)
        std::abort();
    return udp;
}

// A slot's four sockets: the peer that sends, the endpoint's receive socket,
// the target's send socket and the target's peer.
struct PathS {
    UdpS sender = bound();
    UdpS recv = bound();
    UdpS send = bound();
    UdpS receiver = bound();
};

RaloCtrlIpOpenOneWayDataCipher cipherOf(unsigned suite)
{
    RaloCtrlIpOpenOneWayDataCipher cipher;
    std::memset(&cipher, 0, sizeof cipher);
    cipher.RtpCipher = suite;
    cipher.MasterKeyLength = 16;
    cipher.SaltLength = 14;
    for (unsigned i = 0; i < 16; ++i) cipher.MasterKey[i] = static_cast<std::uint8_t>(i + 1);
    for (unsigned i = 0; i < 14; ++i) cipher.Salt[i] = static_cast<std::uint8_t>(0x40 + i);
    cipher.SecureStringLen = 60;
    return cipher;
}

void side(RaloCtrlWThrSideS& to, UdpS const& socket, UdpS const& peer, unsigned index, unsigned suite)
{
    to.coreSockUseId = 0x7FFF0200 + index;
    to.udpId = 0x7FFF0300 + index;
    to.socket = socket.fd;
    to.portRef = 3;
    to.channel = index;
    to.addressLength = sizeof(sockaddr_in);
    to.address = peer.address;
    to.cipher = cipherOf(suite);
}

struct WorkerS {
    RaloCtrlMainC creator{RaloCtrlMainTypeRelayWorker};
    RaloCtrlMainC own{RaloCtrlMainTypeRelayWorker, pairOf(creator)};
    RaloCtrlWThrC worker;
    PathS paths[3];

    static int const* pairOf(RaloCtrlMainC& creator)
    {
        static int pair[2];
        pair[0] = creator.getCtrlSock().getPairSocket(0);
        pair[1] = creator.getCtrlSock().getPairSocket(1);
        return pair;
    }

    WorkerS()
    {
        // Receive and send suites per slot: plain, SRTP to SRTP, plain to SRTP.
        unsigned const suites[3][2] = {{0, 0}, {1, 2}, {0, 1}};
        for (unsigned index = 0; index < 3; ++index) {
            worker.initInstance(index, 0);
            RaloCtrlCmdThr1SocketRecvStartS record;
            std::memset(&record, 0, sizeof record);
            record.head = {sizeof record, RaloCtrlCmdThr1SocketRecvStart};
            record.index = index;
            record.endPointId = 0x7FFF0100 + index;
            side(record.recv, paths[index].recv, paths[index].sender, index, suites[index][0]);
            side(record.send, paths[index].send, paths[index].receiver, index, suites[index][1]);
            if (creator.getCtrlSock().CtrlSend(&record.head) != 0 || worker.IfCtrl(own.getCtrlSock()) != 0 ||
                creator.getCtrlSock().CtrlRecv() != 0)
                std::abort();
        }
    }
};

void drain(int fd)
{
    unsigned char bytes[2048];
    while (recv(fd, bytes, sizeof bytes, MSG_DONTWAIT) >= 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static WorkerS* const relay = new WorkerS;  // lives as long as the process
    if (size == 0) return 0;
    PathS const& path = relay->paths[data[0] % 3];
    ++data;
    --size;
    if (size > 2000) return 0;
    if (sendto(path.sender.fd, data, size, 0, reinterpret_cast<sockaddr const*>(&path.recv.address),
               sizeof path.recv.address) != static_cast<ssize_t>(size))
        return 0;
    fd_set* const ready = relay->own.getReadSet();
    FD_ZERO(ready);
    FD_SET(path.recv.fd, ready);
    relay->worker.SelIsP(&relay->own);
    drain(path.recv.fd);
    drain(path.receiver.fd);
    return 0;
}
