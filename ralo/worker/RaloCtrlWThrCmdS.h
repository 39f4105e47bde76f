#ifndef RALOCTRLWTHRCMDS_H
#define RALOCTRLWTHRCMDS_H

// The thread commands between the core distribution and a relay worker, and
// the worker's answers. Host byte order; references are addresses inside
// the process.

#include "RaloCtrlCmdS.h"

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>

// Slots of one worker.
constexpr unsigned RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD = 28;

// Marker of a counter entry whose slot had no traffic.
constexpr std::uint32_t RaloCtrlCounterNoTraffic = 0xAEAEAEAE;

// One side of a slot: the receive side (the endpoint's own socket and
// peer) or the send side (the target's socket and peer).
struct RaloCtrlWThrSideS {
    std::uint32_t coreSockUseId;  // receive unit owning the slot / the target's
    std::uint32_t udpId;          // UDP socket object, 0 if none
    std::int32_t socket;          // -1 if none
    std::uint32_t portRef;
    std::uint32_t channel;
    std::uint32_t addressLength;  // 16 when the peer is known, else 0
    sockaddr_in address;
    RaloCtrlIpOpenOneWayDataCipher cipher;
    std::uint8_t unused[8];
};
static_assert(sizeof(RaloCtrlWThrSideS) == 120, "a side is 120 bytes");
static_assert(offsetof(RaloCtrlWThrSideS, address) == 24, "peer address at +24");
static_assert(offsetof(RaloCtrlWThrSideS, cipher) == 40, "cipher at +40");

// 200, 202 and their answer 201.
struct RaloCtrlCmdThr1SocketRecvStartS {
    RaloCtrlCmdS head;
    std::uint32_t result;
    std::uint32_t shutDownMarker;
    std::uint32_t index;
    std::uint32_t endPointId;
    std::uint8_t notSet;
    std::uint8_t transmitOn;
    std::uint8_t pad[6];
    RaloCtrlWThrSideS recv;
    RaloCtrlWThrSideS send;
};
static_assert(sizeof(RaloCtrlCmdThr1SocketRecvStartS) == 272, "a start record is 272 bytes");
static_assert(offsetof(RaloCtrlCmdThr1SocketRecvStartS, recv) == 32, "receive side at +32");
static_assert(offsetof(RaloCtrlCmdThr1SocketRecvStartS, send) == 152, "send side at +152");

// 204 and its answer 205.
struct RaloCtrlCmdThr1SocketRecvStopS {
    RaloCtrlCmdS head;
    std::uint32_t result;
    std::uint32_t shutDownMarker;
    std::uint32_t index;
    std::uint32_t coreSockUseId;
    std::uint32_t udpId;
};
static_assert(sizeof(RaloCtrlCmdThr1SocketRecvStopS) == 28, "code 204 is 28 bytes");

// 218
struct RaloCtrlCmdThr1SocketNatHoleShootingS {
    RaloCtrlCmdS head;
    std::uint32_t result;
    std::uint32_t mode;
    std::uint32_t heartBeat;
    std::uint32_t index;
    std::uint32_t coreSockUseId;
};
static_assert(sizeof(RaloCtrlCmdThr1SocketNatHoleShootingS) == 28, "code 218 is 28 bytes");

// 225
struct RaloCtrlCmdThr1EndPointTestDataS {
    RaloCtrlCmdS head;
    std::uint32_t word8;
    std::uint32_t index;
    void* testData;
};
static_assert(sizeof(RaloCtrlCmdThr1EndPointTestDataS) == 24, "code 225 is 24 bytes");

// 180
struct RaloCtrlCmdThr1CounterRequestS {
    RaloCtrlCmdS head;
    std::uint32_t word8;
    std::uint32_t heartBeat;
    std::uint32_t period;
    std::uint32_t received;
    std::uint32_t sent;
};
static_assert(sizeof(RaloCtrlCmdThr1CounterRequestS) == 28, "code 180 is 28 bytes");

// One slot's counts since the last report.
struct RaloCtrlCmdThr3CounterDataS {
    std::uint32_t valid;  // 0, or RaloCtrlCounterNoTraffic
    std::uint32_t recvIndex;
    std::uint32_t recvCoreSockUseId;
    std::uint32_t endPointId;
    std::int32_t recvSocket;
    std::uint32_t packetsReceived;
    std::uint32_t bytesReceived;
    std::uint32_t sendIndex;
    std::uint32_t sendCoreSockUseId;
    std::uint32_t zero;
    std::int32_t sendSocket;
    std::uint32_t packetsSent;
    std::uint32_t bytesSent;
};
static_assert(sizeof(RaloCtrlCmdThr3CounterDataS) == 52, "a counter entry is 52 bytes");

// 181: the block of 28 entries passes to the manager, which frees it.
struct RaloCtrlCmdThr3CounterReportS {
    RaloCtrlCmdS head;
    std::uint32_t heartBeat;
    std::uint32_t pad;
    RaloCtrlCmdThr3CounterDataS* counters;
};
static_assert(sizeof(RaloCtrlCmdThr3CounterReportS) == 24, "code 181 is 24 bytes");

#endif
