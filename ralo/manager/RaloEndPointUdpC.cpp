#include "RaloEndPointUdpC.h"

#include "RaloCoreC.h"
#include "RaloEndPointIpDataC.h"
#include "RaloEnvC.h"
#include "RaloXOsTlsC.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

unsigned char RaloEndPointUdpTosByte = 0;
unsigned char RaloEndPointUdpTosByteValid = 0;
unsigned char RaloEndPointUdpNoChecksumByte = 0;
unsigned char RaloEndPointUdpNoChecksumByteValid = 0;

const char* lastError() { return RaloXOsTlsC::getErrorString(errno); }

}  // namespace

void RaloEndPointUdpC::setNoChecksum(unsigned char value) {
    RaloEndPointUdpNoChecksumByte = value;
    RaloEndPointUdpNoChecksumByteValid = 1;
}

void RaloEndPointUdpC::setTosByte(unsigned char value) {
    RaloEndPointUdpTosByte = value;
    RaloEndPointUdpTosByteValid = 1;
}

RaloEndPointUdpC::RaloEndPointUdpC(RaloEndPointC* parent)
    : parentEndPoint(parent), socketFd(-1), myEpUdpSocketRecvPtr(nullptr), workingIpRxOn(0), workingIpTxOn(0),
      workingLocalIpPtr(nullptr), workingRemoteIpPtr(nullptr), recvStartNeeded(0), recvRestartNeeded(0) {
    setNewFL(__FILE__, __LINE__, "RaloEndPointUdpC");
    socketFd = RaloEnvC::envsocket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "UDP-Socket=%4i  get", socketFd);
}

RaloEndPointUdpC::~RaloEndPointUdpC() {
    delete workingLocalIpPtr;
    delete workingRemoteIpPtr;
    if (myEpUdpSocketRecvPtr != nullptr) {
        myEpUdpSocketRecvPtr->useSocketRecvEnds(getObjId());
        myEpUdpSocketRecvPtr = nullptr;
    }
    closeSocket();
}

void RaloEndPointUdpC::closeSocket() {
    if (socketFd < 0) return;
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "close UDP-Socket=%4i", socketFd);
    close(socketFd);
    socketFd = -1;
}

void RaloEndPointUdpC::checkHolder(RaloEndPointUdpC** thisAdr) {
    if (thisAdr == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "check parameter: (thisAdr == NULL)");
    } else if (*thisAdr != this) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "check parameter: (*thisAdr != this)");
    }
}

int RaloEndPointUdpC::doSetSockOpt(RaloEndPointUdpC** thisAdr) {
    checkHolder(thisAdr);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "UDP-Socket=%4i  doSetSockOpt()", socketFd);
    int on = 1;
    if (setsockopt(socketFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "can't setsockopt, SOL_SOCKET, SO_REUSEADDR, on socket! => errno=%s",
                        lastError());
        *thisAdr = nullptr;
        delete this;
        return -1;
    }
    if (RaloEndPointUdpTosByteValid) {
        int tos = RaloEndPointUdpTosByte;
        if (setsockopt(socketFd, IPPROTO_IP, IP_TOS, &tos, sizeof tos) != 0) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "can't setsockopt, IPPROTO_IP, IP_TOS, on socket! => errno=%s",
                            lastError());
        }
    }
    if (RaloEndPointUdpNoChecksumByteValid) {
        int noCheck = RaloEndPointUdpNoChecksumByte;
        if (setsockopt(socketFd, SOL_SOCKET, SO_NO_CHECK, &noCheck, sizeof noCheck) != 0) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr,
                            "can't setsockopt, SOL_SOCKET, UDP_NOCHECKSUM/SO_NO_CHECK, on socket! => errno=%s", lastError());
        }
    }
    return 0;
}

int RaloEndPointUdpC::doBind(RaloEndPointUdpC** thisAdr, const RaloEndPointIpDataC* local) {
    checkHolder(thisAdr);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "UDP-Socket=%4i  doBind() Addr:%s Port:%u", socketFd,
                    local->getAddrString(), local->getPort());
    if (bind(socketFd, reinterpret_cast<const sockaddr*>(local->getAddrStructPtr()), sizeof(sockaddr_in)) != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "can't bind socket! => errno=%s", lastError());
        *thisAdr = nullptr;
        delete this;
        return -1;
    }
    return 0;
}

void RaloEndPointUdpC::doUnLinkFromParent() {
    parentEndPoint = nullptr;
    if (myEpUdpSocketRecvPtr == nullptr) {
        delete this;
        return;
    }
    const bool answerAwaited = myEpUdpSocketRecvPtr->useSocketRecvEnds(getObjId());
    myEpUdpSocketRecvPtr = nullptr;
    if (!answerAwaited) delete this;
}

void RaloEndPointUdpC::doTryDelete() {
    if (parentEndPoint != nullptr || myEpUdpSocketRecvPtr != nullptr) return;
    delete this;
}
