#pragma once
// The control interface through which the kernel processes of the proxy
// reach the manager thread: each command operation logs itself as a line
// of a replayable test program (kind CN), sends its record on the manager's
// command socket and delivers pending trace lines; answers come back
// through recvCmds. Results: 0, -1 for a failed send, or the operation's
// own code when there is no manager.

#include "RaloCtrlCmdS.h"

class RaloCtrlMainC;

// The manager's creator-side object; null until RaloEnvC::Init made it.
extern RaloCtrlMainC* RaloCtrlManagerCtrl;

class RaloCtrlC {
public:
    // swDir and iniDir are product paths ("/home/orbalin/sw",
    // "/home/orbalin/sw/lm"); OSEL_ROOT is put in front. True in every case.
    static bool Start(const char* swDir, const char* iniDir);

    static int TestStart();
    static int OpenQueue();
    static int ShutDown();
    static int ConfigTosByte(unsigned requester, unsigned char tos);
    static int HeartBeat(unsigned requester, unsigned count);
    static int HeartBeats(unsigned first, unsigned last);
    static int HeartBeats(unsigned first, unsigned last, bool pause);
    static int AllocateEndPoint(unsigned requester, unsigned portRef, unsigned channel);
    static int FreeEndPoint(unsigned requester, unsigned portRef, unsigned channel);
    static int IpOpenOneWay(unsigned requester, bool send, unsigned portRef, unsigned channel, unsigned remoteAddr,
                            unsigned remotePort, unsigned localAddr, unsigned localPort);
    // owned: the record (from malloc) passes to the proxy; else it is
    // copied and stays the caller's.
    static int IpOpenOneWayV2(unsigned requester, bool owned, RaloCtrlIpOpenOneWayPara* para);
    static int IpCloseOneWay(unsigned requester, bool send, unsigned portRef, unsigned channel);
    static int ConnectEndPoints(unsigned requester, bool connect, bool twoWay, unsigned dstPortRef, unsigned dstChannel,
                                unsigned srcPortRef, unsigned srcChannel);
    static int ListObjs(unsigned type);

    // Marker in *length for a single poll.
    static constexpr unsigned pollOnce = 0x33445566u;
    // The next answer of the reply queue, valid until the next call; null
    // without manager (after 1 s), for a null length, or after a single
    // empty poll.
    static const RaloCtrlCmdS* recvCmds(unsigned* requester, unsigned* length);

    static void waitForReady(RaloCtrlCmdE code);
    static void itIs___Ready(RaloCtrlCmdE) {}

    static void traceEnable(void (*function)(const char*));
    static void traceOutput();
};

void RaloCtrlC_atExitRalo();
