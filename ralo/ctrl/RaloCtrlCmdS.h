#pragma once
// Command records between the proxy's threads: length of the whole record
// (at least 8, at most 272 bytes), command code, payload; host byte order.
// Records never leave the program, and some carry pointers.

#include <cstddef>
#include <cstdint>
#include <cstring>

class RaloCtrlCmdQueC;
struct RaloCtrlIpOpenOneWayPara;

enum RaloCtrlCmdE : std::uint32_t {
    RaloCtrlCmdThreadUp = 10,
    RaloCtrlCmdMan1Test40 = 40,
    RaloCtrlCmdMan2Test41 = 41,
    RaloCtrlCmdMan1Test44 = 44,
    RaloCtrlCmdMan2Test45 = 45,
    RaloCtrlCmdMan1TestStart = 50,
    RaloCtrlCmdMan1QueueState = 70,
    RaloCtrlCmdMan2QueueState = 71,
    RaloCtrlCmdMan1ShutDown = 74,
    RaloCtrlCmdMan2ShutDown = 75,
    RaloCtrlCmdMan1ConfigTosByte = 76,
    RaloCtrlCmdMan2ConfigTosByte = 77,
    RaloCtrlCmdMan1HeartBeat = 78,
    RaloCtrlCmdMan2HeartBeat = 79,
    RaloCtrlCmdMan1EndPointAlloc = 80,
    RaloCtrlCmdMan2EndPointAlloc = 81,
    RaloCtrlCmdMan1EndPointFree = 82,
    RaloCtrlCmdMan2EndPointFree = 83,
    RaloCtrlCmdMan1IpOpenOneWay = 84,
    RaloCtrlCmdMan2IpOpenOneWay = 85,
    RaloCtrlCmdMan1IpCloseOneWay = 86,
    RaloCtrlCmdMan2IpCloseOneWay = 87,
    RaloCtrlCmdMan1ConnectEndPoints = 88,
    RaloCtrlCmdMan2ConnectEndPoints = 89,
    RaloCtrlCmdMan1EndPointTestData = 90,
    RaloCtrlCmdMan2EndPointTestData = 91,
    RaloCtrlCmdThr1CounterRequest = 180,
    RaloCtrlCmdThr3CounterData = 181,
    RaloCtrlCmdThr1SocketRecvStart = 200,
    RaloCtrlCmdThr2SocketRecvStart = 201,
    RaloCtrlCmdThr1SocketRecvReStart = 202,
    RaloCtrlCmdThr1SocketRecvStop = 204,
    RaloCtrlCmdThr2SocketRecvStop = 205,
    RaloCtrlCmdThr1SocketNatHoleShooting = 218,
    RaloCtrlCmdThr1ShutDown = 220,
    RaloCtrlCmdThr1SetAffinity = 222,
    RaloCtrlCmdThr1EndPointTestData = 225,
    RaloCtrlCmdMan1ListObjs = 300,
};

constexpr std::uint32_t RaloCtrlCmdMinLen = 8;
constexpr std::uint32_t RaloCtrlCmdMaxLen = 272;

// The head every record starts with.
struct RaloCtrlCmdS {
    std::uint32_t len;
    std::uint32_t cmd;
};

// Room for any record: a receive buffer, a queue element's copy.
struct alignas(8) RaloCtrlCmdBufS {
    RaloCtrlCmdS head;
    unsigned char payload[RaloCtrlCmdMaxLen - sizeof(RaloCtrlCmdS)];
};
static_assert(sizeof(RaloCtrlCmdBufS) == RaloCtrlCmdMaxLen, "record buffer is 272 bytes");

// 70: the manager's queues, sent by RaloCtrlC::OpenQueue (and by the core
// distribution to a worker).
struct RaloCtrlCmdMan1QueueStateS {
    RaloCtrlCmdS head;
    std::uint32_t word8;
    std::uint32_t pad;
    RaloCtrlCmdQueC* secondQueue;
    RaloCtrlCmdQueC* replyQueue;
};
static_assert(sizeof(RaloCtrlCmdMan1QueueStateS) == 32, "code 70 is 32 bytes");

// 71
struct RaloCtrlCmdMan2QueueStateS {
    RaloCtrlCmdS head;
    std::uint32_t word8;
    std::uint32_t result;
};
static_assert(sizeof(RaloCtrlCmdMan2QueueStateS) == 16, "code 71 is 16 bytes");

// 76
struct RaloCtrlCmdMan1ConfigTosByteS {
    RaloCtrlCmdS head;
    std::uint32_t requester;
    std::uint8_t tos;
    std::uint8_t pad[3];
};
static_assert(sizeof(RaloCtrlCmdMan1ConfigTosByteS) == 16, "code 76 is 16 bytes");

// 77
struct RaloCtrlCmdMan2ConfigTosByteS {
    RaloCtrlCmdS head;
    std::uint32_t result;
    std::uint32_t requester;
    std::uint8_t tos;
    std::uint8_t pad[3];
};
static_assert(sizeof(RaloCtrlCmdMan2ConfigTosByteS) == 20, "code 77 is 20 bytes");

// 78
struct RaloCtrlCmdMan1HeartBeatS {
    RaloCtrlCmdS head;
    std::uint32_t requester;
    std::uint32_t count;
    std::uint8_t zero[12];
};
static_assert(sizeof(RaloCtrlCmdMan1HeartBeatS) == 28, "code 78 is 28 bytes");

// 79
struct RaloCtrlCmdMan2HeartBeatS {
    RaloCtrlCmdS head;
    std::uint32_t result;
    std::uint32_t requester;
    std::uint32_t count;
};
static_assert(sizeof(RaloCtrlCmdMan2HeartBeatS) == 20, "code 79 is 20 bytes");

// 80 and 82
struct RaloCtrlCmdMan1EndPointS {
    RaloCtrlCmdS head;
    std::uint32_t requester;
    std::uint32_t portRef;
    std::uint32_t channel;
};
static_assert(sizeof(RaloCtrlCmdMan1EndPointS) == 20, "codes 80 and 82 are 20 bytes");

// 81 and 83
struct RaloCtrlCmdMan2EndPointS {
    RaloCtrlCmdS head;
    std::uint32_t result;
    std::uint32_t requester;
    std::uint32_t portRef;
    std::uint32_t channel;
};
static_assert(sizeof(RaloCtrlCmdMan2EndPointS) == 24, "codes 81 and 83 are 24 bytes");

// 84: the parameter record passes to the receiver.
struct RaloCtrlCmdMan1IpOpenOneWayS {
    RaloCtrlCmdS head;
    std::uint32_t requester;
    std::uint32_t pad;
    RaloCtrlIpOpenOneWayPara* para;
};
static_assert(sizeof(RaloCtrlCmdMan1IpOpenOneWayS) == 24, "code 84 is 24 bytes");

// 85 and 87
struct RaloCtrlCmdMan2IpOneWayS {
    RaloCtrlCmdS head;
    std::uint32_t result;
    std::uint32_t requester;
    std::uint32_t portRef;
    std::uint32_t channel;
    std::uint8_t direction;
    std::uint8_t pad[3];
};
static_assert(sizeof(RaloCtrlCmdMan2IpOneWayS) == 28, "codes 85 and 87 are 28 bytes");

// 86
struct RaloCtrlCmdMan1IpCloseOneWayS {
    RaloCtrlCmdS head;
    std::uint32_t requester;
    std::uint32_t portRef;
    std::uint32_t channel;
    std::uint8_t direction;  // 0 receive, 1 send
    std::uint8_t pad[3];
};
static_assert(sizeof(RaloCtrlCmdMan1IpCloseOneWayS) == 24, "code 86 is 24 bytes");

// 88
struct RaloCtrlCmdMan1ConnectEndPointsS {
    RaloCtrlCmdS head;
    std::uint32_t requester;
    std::uint32_t dstPortRef;
    std::uint32_t dstChannel;
    std::uint8_t connect;
    std::uint8_t twoWay;
    std::uint8_t pad[2];
    std::uint32_t srcPortRef;
    std::uint32_t srcChannel;
};
static_assert(sizeof(RaloCtrlCmdMan1ConnectEndPointsS) == 32, "code 88 is 32 bytes");

// 89
struct RaloCtrlCmdMan2ConnectEndPointsS {
    RaloCtrlCmdS head;
    std::uint32_t result;
    std::uint32_t requester;
    std::uint32_t dstPortRef;
    std::uint32_t dstChannel;
    std::uint8_t connect;
    std::uint8_t twoWay;
    std::uint8_t pad[2];
    std::uint32_t srcPortRef;
    std::uint32_t srcChannel;
};
static_assert(sizeof(RaloCtrlCmdMan2ConnectEndPointsS) == 36, "code 89 is 36 bytes");

// 90
struct RaloCtrlCmdMan1EndPointTestDataS {
    RaloCtrlCmdS head;
    std::uint32_t word8;
    std::uint32_t word12;
    std::uint32_t portRef;
    std::uint32_t channel;
    void* testData;
};
static_assert(sizeof(RaloCtrlCmdMan1EndPointTestDataS) == 32, "code 90 is 32 bytes");

// 91
struct RaloCtrlCmdMan2EndPointTestDataS {
    RaloCtrlCmdS head;
    std::uint32_t result;
    std::uint32_t word12;
    std::uint32_t portRef;
    std::uint32_t channel;
    std::uint64_t zero;
};
static_assert(sizeof(RaloCtrlCmdMan2EndPointTestDataS) == 32, "code 91 is 32 bytes");

// 300
struct RaloCtrlCmdMan1ListObjsS {
    RaloCtrlCmdS head;
    std::uint32_t type;
};
static_assert(sizeof(RaloCtrlCmdMan1ListObjsS) == 12, "code 300 is 12 bytes");

// 222
struct RaloCtrlCmdThr1SetAffinityS {
    RaloCtrlCmdS head;
    std::uint32_t mask;
    std::uint32_t receiveSockets;
};
static_assert(sizeof(RaloCtrlCmdThr1SetAffinityS) == 16, "code 222 is 16 bytes");

enum RaloCtrlRtpCipher : std::uint32_t {
    RaloCtrlRTPCIPHER_NO_SECURITY = 0,
    RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_80 = 1,
    RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_32 = 2,
};

// The SRTP cipher of one direction; the SDES attribute text follows it
// directly where the record is part of an open-one-way parameter record.
struct RaloCtrlIpOpenOneWayDataCipher {
    std::uint32_t RtpCipher;
    std::uint16_t MasterKeyLength;
    std::uint16_t SaltLength;
    std::uint8_t MasterKey[32];
    std::uint8_t Salt[16];
    std::uint32_t SecureStringLen;
    std::uint32_t pad;
    const char* SecureStringPtr;

    // The text behind the fixed part (inside a parameter record only).
    char* SecureString() { return reinterpret_cast<char*>(this) + sizeof(RaloCtrlIpOpenOneWayDataCipher); }
    const char* SecureString() const { return reinterpret_cast<const char*>(this) + sizeof(RaloCtrlIpOpenOneWayDataCipher); }
};
static_assert(sizeof(RaloCtrlIpOpenOneWayDataCipher) == 72, "cipher record is 72 bytes");

// Parameter record of code 84, in the ordinary heap; the SDES text with its
// terminating zero follows the fixed part.
struct RaloCtrlIpOpenOneWayPara {
    std::uint8_t direction;  // 0 receive, 1 send
    std::uint8_t pad1[3];
    std::uint32_t portRef;
    std::uint32_t channel;
    std::uint32_t remoteAddr;
    std::uint16_t remotePort;
    std::uint8_t pad2[2];
    std::uint32_t localAddr;
    std::uint16_t localPort;
    std::uint8_t pad3[6];
    RaloCtrlIpOpenOneWayDataCipher dataCipher;

    // Before the record is freed: the key, the salt and the SDES text, which
    // holds the key as well.
    void wipeKey() { explicit_bzero(this, sizeof *this + dataCipher.SecureStringLen); }
};
static_assert(sizeof(RaloCtrlIpOpenOneWayPara) == 104, "fixed part of the parameter record is 104 bytes");
static_assert(offsetof(RaloCtrlIpOpenOneWayPara, dataCipher) == 32, "cipher at +32");

// What IpOpenOneWay allocates: the fixed part and room for an empty text.
constexpr std::size_t RaloCtrlIpOpenOneWayParaSize = 112;
