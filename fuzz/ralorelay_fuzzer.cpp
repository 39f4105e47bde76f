// Datagrams from outside on a relay worker's slot, each handled by the
// worker's select pass as in the running proxy: on a plain slot, on slots
// whose receive side is SRTP (unprotect with the 80-bit or the 32-bit tag,
// then protect for an SRTP target) and on one that protects plain packets
// for an SRTP target. A forged tag never passes unprotection, so an input
// may also have its datagrams protected first by one sender context with
// the slot's own receive key: then what lies under a valid tag is fuzzed,
// through unprotection and the protection onward, and across the datagrams
// of one input the SSRC changes, the rollover counter and the replay window
// are met. The slots are set up by the worker's own start command; the
// sockets are UDP on loopback, as the worker reads datagrams only from
// sockets. Each input finds its slot with fresh SRTP contexts, as after a
// stop and a start, so that a finding does not hang on the streams and
// replay windows of the inputs before it. At the start an authentic
// datagram goes through every slot and must come out at the target as it
// went in, under the target's protection: keys that drifted apart would
// leave only the refusal to fuzz.
#include "RaloCtrlMainC.h"
#include "RaloCtrlWThrC.h"
#include "RaloPayLoadC.h"
#include "ralosrtp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

// Receive and send suites per slot (1: 80-bit tag, 2: 32-bit tag): plain,
// SRTP to SRTP both ways round, plain to SRTP.
unsigned const slotCount = 4;
unsigned const suites[slotCount][2] = {{0, 0}, {1, 2}, {0, 1}, {2, 1}};

struct WorkerS {
    RaloCtrlMainC creator{RaloCtrlMainTypeRelayWorker};
    RaloCtrlMainC own{RaloCtrlMainTypeRelayWorker, pairOf(creator)};
    RaloCtrlWThrC worker;
    PathS paths[slotCount];

    static int const* pairOf(RaloCtrlMainC& creator)
    {
        static int pair[2];
        pair[0] = creator.getCtrlSock().getPairSocket(0);
        pair[1] = creator.getCtrlSock().getPairSocket(1);
        return pair;
    }

    WorkerS()
    {
        for (unsigned index = 0; index < slotCount; ++index) {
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

uint32_t policyOf(unsigned suite)
{
    return suite == 2 ? RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_32 : RALOSRTP_POLICY_AES_CM_128_HMAC_SHA1_80;
}

// One direction of SRTP with a suite's key, as a slot's peer holds it:
// 'O' protects what the peer sends, 'I' unprotects what it receives.
class PeerContextC {
public:
    PeerContextC(char mode, unsigned suite) : context_(new unsigned char[ralosrtp__getDataLen()]), mode_(mode)
    {
        RaloCtrlIpOpenOneWayDataCipher const key = cipherOf(suite);
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(srtpLibSema);
        ralosrtp__init(0, 0, context_.get(), mode);
        if (ralosrtp__setData(context_.get(), policyOf(suite), key.MasterKeyLength, key.MasterKey, key.SaltLength,
                              key.Salt) != 0)
            std::abort();
    }
    ~PeerContextC()
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(srtpLibSema);
        ralosrtp__exit(context_.get());
    }
    PeerContextC(PeerContextC const&) = delete;
    PeerContextC& operator=(PeerContextC const&) = delete;

    // False where SRTP refuses the packet; the buffer has room for the
    // trailer.
    bool apply(unsigned char* packet, int* length)
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(srtpLibSema);
        return (mode_ == 'O' ? ralosrtp__protect(context_.get(), packet, length)
                             : ralosrtp__unprotect(context_.get(), packet, length)) == 0;
    }

private:
    std::unique_ptr<unsigned char[]> context_;
    char mode_;
};

void drain(int fd)
{
    unsigned char bytes[2048];
    while (recv(fd, bytes, sizeof bytes, MSG_DONTWAIT) >= 0) {
    }
}

// One datagram from the slot's peer, through one select pass of the worker.
void relayOne(WorkerS& relay, unsigned index, unsigned char const* packet, int length)
{
    PathS const& path = relay.paths[index];
    if (sendto(path.sender.fd, packet, static_cast<size_t>(length), 0,
               reinterpret_cast<sockaddr const*>(&path.recv.address),
               sizeof path.recv.address) != static_cast<ssize_t>(length))
        return;
    fd_set* const ready = relay.own.getReadSet();
    FD_ZERO(ready);
    FD_SET(path.recv.fd, ready);
    relay.worker.SelIsP(&relay.own);
    drain(path.recv.fd);
}

// An RTP packet of 160 A-law bytes, room for a trailer behind it.
int rtpPacket(unsigned char (&packet)[200])
{
    std::memset(packet, 0xD5, sizeof packet);
    unsigned char const header[12] = {0x80, 0x08, 0x12, 0x34, 0, 0, 0x10, 0, 0x11, 0x22, 0x33, 0x44};
    std::memcpy(packet, header, sizeof header);
    return 12 + 160;
}

// An authentic datagram goes through the slot and reaches its target as it
// was sent, under the target's protection.
void checkRelayed(WorkerS& relay, unsigned index)
{
    unsigned char sent[200];
    int const plainLength = rtpPacket(sent);
    unsigned char packet[200];
    std::memcpy(packet, sent, sizeof packet);
    int length = plainLength;
    if (suites[index][0] != 0 && !PeerContextC('O', suites[index][0]).apply(packet, &length)) std::abort();
    relayOne(relay, index, packet, length);
    int const receiver = relay.paths[index].receiver.fd;
    pollfd waiting{receiver, POLLIN, 0};
    if (poll(&waiting, 1, 5000) != 1) std::abort();
    ssize_t const got = recv(receiver, packet, sizeof packet - RALOPAYLOAD_SRTP_TRAILER, MSG_DONTWAIT);
    if (got <= 0) std::abort();
    length = static_cast<int>(got);
    if (suites[index][1] != 0 && !PeerContextC('I', suites[index][1]).apply(packet, &length)) std::abort();
    if (length != plainLength || std::memcmp(packet, sent, static_cast<size_t>(length)) != 0) std::abort();
    drain(receiver);
}

WorkerS& relay()
{
    static WorkerS* const made = [] {
        auto* worker = new WorkerS;  // lives as long as the process
        for (unsigned index = 0; index < slotCount; ++index) {
            checkRelayed(*worker, index);
            worker->restart(index);
        }
        return worker;
    }();
    return *made;
}

unsigned const datagramsAtMost = 16;

}  // namespace

// The first byte picks the slot (its low two bits) and, on a slot whose
// receive side is SRTP, whether the datagrams are protected first (bit 2).
// Then the datagrams, each behind its length in two bytes (big-endian); a
// length beyond the input takes what is left.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    WorkerS& worker = relay();
    if (size == 0) return 0;
    unsigned const index = data[0] % slotCount;
    bool const authentic = (data[0] & 4) != 0 && suites[index][0] != 0;
    ++data;
    --size;
    std::unique_ptr<PeerContextC> const sender(authentic ? new PeerContextC('O', suites[index][0]) : nullptr);
    // An authentic datagram keeps its tag within what the worker reads.
    size_t const limit = authentic ? RALOPAYLOAD_MAX_RECV - RALOPAYLOAD_SRTP_TRAILER : 2000;
    worker.restart(index);
    for (unsigned count = 0; count < datagramsAtMost && size >= 2; ++count) {
        size_t length = std::min(size - 2, size_t{data[0]} << 8 | data[1]);
        data += 2;
        size -= 2;
        unsigned char packet[2000 + RALOPAYLOAD_SRTP_TRAILER];
        size_t const kept = std::min(length, limit);
        std::memcpy(packet, data, kept);
        data += length;
        size -= length;
        int bytes = static_cast<int>(kept);
        if (sender != nullptr && !sender->apply(packet, &bytes)) continue;
        relayOne(worker, index, packet, bytes);
    }
    drain(worker.paths[index].receiver.fd);
    return 0;
}
