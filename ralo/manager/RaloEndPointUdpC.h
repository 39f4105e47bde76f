#pragma once
// An endpoint's UDP socket with the state in force on its worker slot. It
// outlives its endpoint until the worker has confirmed the stop of its
// receive, so the descriptor is never closed under a running slot.

#include "RaloObjIdC.h"

class RaloCoreSockUseC;
class RaloEndPointC;
class RaloEndPointIpDataC;

class RaloEndPointUdpC : public RaloObjIdC {
public:
    explicit RaloEndPointUdpC(RaloEndPointC* parent);
    ~RaloEndPointUdpC() override;

    // Both release the object and clear the holder on failure; 0 or -1.
    int doSetSockOpt(RaloEndPointUdpC** thisAdr);
    int doBind(RaloEndPointUdpC** thisAdr, const RaloEndPointIpDataC* local);
    void doUnLinkFromParent();
    void doTryDelete();

    static void setNoChecksum(unsigned char value);
    static void setTosByte(unsigned char value);

    int getSocket() const { return socketFd; }

    RaloEndPointC* parentEndPoint;
    int socketFd;
    RaloCoreSockUseC* myEpUdpSocketRecvPtr;
    unsigned char workingIpRxOn;
    unsigned char workingIpTxOn;
    RaloEndPointIpDataC* workingLocalIpPtr;
    RaloEndPointIpDataC* workingRemoteIpPtr;
    unsigned char recvStartNeeded;
    unsigned char recvRestartNeeded;

private:
    void checkHolder(RaloEndPointUdpC** thisAdr);
    void closeSocket();
};
