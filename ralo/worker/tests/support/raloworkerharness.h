#ifndef RALOWORKERHARNESS_H
#define RALOWORKERHARNESS_H

// A relay worker started through the control-thread shell and commanded
// with records, real UDP sockets on loopback, and the trace lines the
// worker writes.

#include "RaloCtrlMainC.h"
#include "RaloCtrlWThrCmdS.h"
#include "raloTraceCollector.h"
#include "testwait.h"

#include <netinet/in.h>

#include <memory>
#include <string>
#include <vector>


class UdpSocketC {
public:
    UdpSocketC();
    ~UdpSocketC();
    UdpSocketC(UdpSocketC const&) = delete;
    UdpSocketC& operator=(UdpSocketC const&) = delete;

    int fd() const { return fd_; }
    const sockaddr_in& address() const { return address_; }
    void sendTo(const UdpSocketC& to, const std::vector<unsigned char>& bytes) const;
    // Waits up to timeoutMs for a datagram; empty when none came.
    std::vector<unsigned char> receive(int timeoutMs = testwait__patienceMs) const;
    // A datagram already waiting, if any.
    bool hasWaiting() const;

private:
    int fd_;
    sockaddr_in address_;
};

// A slot of the worker with its four sockets: the peer that sends, the
// endpoint's receive socket, the target's send socket and the target's peer.
struct RelayPathS {
    UdpSocketC sender;
    UdpSocketC recvSocket;
    UdpSocketC sendSocket;
    UdpSocketC receiver;
};

class WorkerHarnessC {
public:
    WorkerHarnessC();
    ~WorkerHarnessC();

    // Sends a record; fails the test when it cannot be written.
    void send(RaloCtrlCmdS* record);
    // Both records in one write: the worker finds the second waiting once
    // it has handled the first.
    void sendTogether(RaloCtrlCmdS* first, RaloCtrlCmdS* second);
    // Closes the way to the worker as a vanished manager would.
    void closeCommands();
    // True once the worker has closed its end, within the patience.
    bool workerGone(int timeoutMs = testwait__patienceMs);
    // The worker's next record (an answer or a counter report).
    RaloCtrlCmdBufS next();

    // A start (or restart) record for a plain slot of the path.
    static RaloCtrlCmdThr1SocketRecvStartS startRecord(unsigned index, const RelayPathS& path,
                                                       RaloCtrlCmdE code = RaloCtrlCmdThr1SocketRecvStart);
    // Sends the record and checks its answer 201.
    void start(RaloCtrlCmdThr1SocketRecvStartS record);
    void stop(unsigned index);
    // Counter request; the report when one is the next record, else null.
    std::unique_ptr<RaloCtrlCmdThr3CounterDataS[]> counters(unsigned heartBeat, bool* reported);

private:
    RaloCtrlMainC creator_;
    bool commandsClosed_ = false;
};

// A cipher for suite 1 or 2 keyed with the 30 bytes.
RaloCtrlIpOpenOneWayDataCipher cipherOf(unsigned suite, const unsigned char keyAndSalt[30]);

#endif
