#ifndef RALOPAYLOADC_H
#define RALOPAYLOADC_H

// The packet buffer of the relay workers: one received packet with its
// addresses and the results of receiving and sending it. Buffers come from
// one process-wide pool that hands given-back buffers out again, oldest
// first, and shrinks slowly on the manager's heartbeat.

#include "RaloObjIdC.h"

#include <netinet/in.h>
#include <sys/time.h>

// At most this many bytes are read per packet.
constexpr int RALOPAYLOAD_MAX_RECV = 698;
// Room behind a packet for the trailer SRTP protection appends.
constexpr int RALOPAYLOAD_SRTP_TRAILER = 10;

class RaloPayLoadC : public RaloObjIdC {
public:
    static RaloPayLoadC* getPayLoadBuffer(const char* file, int line);
    // Gives the buffer back and clears the caller's reference; none does nothing.
    static void retPayLoadBuffer(const char* file, int line, RaloPayLoadC** buffer);
    static void heartBeat();

    int socket = -1;
    int recvFlags = 0;
    sockaddr_in address = {};
    socklen_t addressLength = 0;
    unsigned portRef = 0;
    unsigned channel = 0;
    void* testData = nullptr;
    unsigned char data[RALOPAYLOAD_MAX_RECV + RALOPAYLOAD_SRTP_TRAILER] = {};
    int length = 0;
    int recvError = 0;
    int sentLength = 0;
    int sendError = 0;
    timeval recvTime = {};

private:
    RaloPayLoadC();
    ~RaloPayLoadC() = default;

    RaloPayLoadC* next = nullptr;
    const char* file = nullptr;
    int line = 0;
};

#endif
