#ifndef RALOCTRLWTHRBATCH_H
#define RALOCTRLWTHRBATCH_H

// What a worker needs to take several datagrams from one ready socket with
// one system call and to send them on with one more.

#include "RaloPayLoadC.h"

#include <sys/socket.h>

// Datagrams taken from one ready socket per select round: enough to save
// most system calls under load, few enough that a busy stream cannot keep
// the worker from its other sockets.
constexpr unsigned RaloWThrBatchPackets = 8;

struct RaloCtrlWThrBatchS {
    mmsghdr in[RaloWThrBatchPackets];
    iovec inData[RaloWThrBatchPackets];
    mmsghdr out[RaloWThrBatchPackets];
    iovec outData[RaloWThrBatchPackets];
    unsigned char data[RaloWThrBatchPackets][RALOPAYLOAD_MAX_RECV + RALOPAYLOAD_SRTP_TRAILER];
};

#endif
