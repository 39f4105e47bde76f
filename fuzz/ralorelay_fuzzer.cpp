// One datagram from outside on a relay worker's slot, handled by the
// worker's select pass as in the running proxy: on a plain slot, on one
// whose receive side is SRTP (unprotect, then protect for an SRTP target)
// and on one that protects plain packets for an SRTP target. A forged tag
// never passes unprotection, so the bytes may also be protected first with
// the SRTP slot's own receive key: then what lies under a valid tag is
// fuzzed, through unprotection and the protection onward. The slots are set
// up by the worker's own start command; the sockets are UDP on loopback, as
// the worker reads datagrams only from sockets. Each input finds its slot
// with fresh SRTP contexts, as after a stop and a start, so that a finding
// does not hang on the streams and replay windows of the inputs before it.
#include "RaloCtrlMainC.h"
#include "RaloCtrlWThrC.h"
#include "RaloPayLoadC.h"
#include "ralosrtp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// A plain side has no crypto text: one that decoded to no suite would close
// the side.
RaloCtrlIpOpenOneWayDataCipher cipherOf(unsigned suite)
{
    RaloCtrlIpOpenOneWayDataCipher cipher;
    std::memset(&cipher, 0, sizeof cipher);
    if (suite == 0) return cipher;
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

// Receive and send suites per slot: plain, SRTP to SRTP, plain to SRTP.
unsigned const suites[3][2] = {{0, 0}, {1, 2}, {0, 1}};
unsigned const srtpSlot = 1;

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
        for (unsigned index = 0; index < 3; ++index) {
            worker.initInstance(index, 0);
            start(index);
        }
    }

    // The slot as a stop and a new start leave it: fresh SRTP contexts.
    void restart(unsigned index)
    {
        worker.exitInstance(index);
        worker.initInstance(index, 0);
        start(index);
    }

    void start(unsigned index)
    {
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
};

// The bytes as the SRTP slot's peer sends them: protected with the key the
// slot unprotects with, by a context of its own as fresh as the slot's.
// False where SRTP refuses them (no RTP header).
bool protectForSlot(unsigned char* packet, int* length)
{
    static std::unique_ptr<unsigned char[]> const context(new unsigned char[ralosrtp__getDataLen()]);
    RaloCtrlIpOpenOneWayDataCipher const key = cipherOf(suites[srtpSlot][0]);
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(srtpLibSema);
    ralosrtp__init(0, 0, context.get(), 'O');
    bool const protectedOk =
        ralosrtp__setData(context.get(), RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80, key.MasterKeyLength, key.MasterKey,
                          key.SaltLength, key.Salt) == 0 &&
        ralosrtp__protect(context.get(), packet, length) == 0;
    ralosrtp__exit(context.get());
    return protectedOk;
}

void drain(int fd)
{
    unsigned char bytes[2048];
    while (recv(fd, bytes, sizeof bytes, MSG_DONTWAIT) >= 0) {
    }
}

}  // namespace

// The first byte picks the slot, and for the SRTP slot whether the rest is
// sent as it is or protected first; the rest is the datagram.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static WorkerS* const relay = new WorkerS;  // lives as long as the process
    if (size == 0) return 0;
    unsigned const pick = data[0] % 4;
    bool const authentic = pick == 3;
    unsigned const index = authentic ? srtpSlot : pick;
    ++data;
    --size;
    // An authentic datagram keeps its tag within what the worker reads.
    size_t const limit = authentic ? RALOPAYLOAD_MAX_RECV - RALOPAYLOAD_SRTP_TRAILER : 2000;
    if (size > limit) return 0;
    unsigned char packet[2000 + RALOPAYLOAD_SRTP_TRAILER];
    std::memcpy(packet, data, size);
    int length = static_cast<int>(size);
    if (authentic && !protectForSlot(packet, &length)) return 0;
    relay->restart(index);
    PathS const& path = relay->paths[index];
    if (sendto(path.sender.fd, packet, static_cast<size_t>(length), 0,
               reinterpret_cast<sockaddr const*>(&path.recv.address),
               sizeof path.recv.address) != static_cast<ssize_t>(length))
        return 0;
    fd_set* const ready = relay->own.getReadSet();
    FD_ZERO(ready);
    FD_SET(path.recv.fd, ready);
    relay->worker.SelIsP(&relay->own);
    drain(path.recv.fd);
    drain(path.receiver.fd);
    return 0;
}
