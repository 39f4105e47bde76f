#include "RaloCtrlWThrC.h"

#include "RaloCtrlWThrTrace.h"
#include "RaloXOsMemC.h"
#include "ralosrtp.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

RaloXOsSemaStaticC srtpLibSema(__FILE__, __LINE__, "S  srtpLibSema");

namespace {
// Set until the first worker has initialised the SRTP library.
bool srtpLibraryUninitialised = true;
} // namespace

RaloCtrlWThrC::RaloCtrlWThrC() : threadNumber(0), slots(), watchedCount(0), watchedHighest(-1), watchedStale(true)
{
    FD_ZERO(&watched);
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(srtpLibSema);
    if (srtpLibraryUninitialised) {
        ralosrtp__initAll();
        srtpLibraryUninitialised = false;
    }
}

// The slots' contexts and buffers go with the worker; a slot never set up
// has none.
RaloCtrlWThrC::~RaloCtrlWThrC()
{
    for (unsigned i = 0; i < RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD; ++i) {
        if (slots[i].inputContext != nullptr) {
            exitInstance(i);
        }
    }
}

RaloCtrlWIfC* RaloCtrlWThrC::create(RaloCtrlMainTypeE)
{
    return new RaloCtrlWThrC();
}

void RaloCtrlWThrC::registerKinds()
{
    RaloCtrlMainC::setWorkerFactory(RaloCtrlMainTypeManagerRelay, create);
    RaloCtrlMainC::setWorkerFactory(RaloCtrlMainTypeRelayWorker, create);
}

void RaloCtrlWThrC::SelIni(RaloCtrlMainC* own)
{
    threadNumber = static_cast<std::uint32_t>(own->getThreadNo());
    std::memset(static_cast<void*>(slots), 0, sizeof(slots));
    for (unsigned i = 0; i < RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD; ++i) {
        initInstance(i, 0);
    }
    if (own->getCtrlSock().isConnected()) {
        own->CtrlSendCmdShort(RaloCtrlCmdThreadUp);
    }
}

void RaloCtrlWThrC::SelSet(RaloCtrlMainC* own)
{
    if (watchedStale) {
        watch(own->getCtrlSock().getSocket());
    }
    *own->getReadSet() = watched;
    own->setWatched(watchedCount, watchedHighest);
}

void RaloCtrlWThrC::watch(int control)
{
    FD_ZERO(&watched);
    FD_SET(control, &watched);
    watchedCount = 1;
    watchedHighest = control;
    for (const RaloCtrlWThrSingleInstanceS& slot : slots) {
        // Beyond the set's size a descriptor cannot be watched.
        if (slot.recv.socket == -1 || slot.recv.socket >= FD_SETSIZE) {
            continue;
        }
        FD_SET(slot.recv.socket, &watched);
        ++watchedCount;
        if (slot.recv.socket > watchedHighest) {
            watchedHighest = slot.recv.socket;
        }
    }
    watchedStale = false;
}

int RaloCtrlWThrC::SelIsP(RaloCtrlMainC* own)
{
    fd_set* readSet = own->getReadSet();
    RaloCtrlSockC& control = own->getCtrlSock();
    if (FD_ISSET(control.getSocket(), readSet)) {
        const int result = IfCtrl(control);
        if (result == 1) {
            return 1;
        }
        // A closed command stream stays readable for ever: without an end
        // the loop would spin, and no command could reach the slots again.
        if (result == -1 && commandsGone(control.getSocket())) {
            RALOWTHR_ERROR("%28s command socket closed by its peer", "ShutDown");
            return 1;
        }
    }
    for (unsigned i = 0; i < RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD; ++i) {
        const int socket = slots[i].recv.socket;
        if (socket == -1 || socket >= FD_SETSIZE || !FD_ISSET(socket, readSet)) {
            continue;
        }
        if (batchable(slots[i])) {
            relayBatch(i);
        } else {
            IfRecvonUdpSock(i, nullptr);
        }
    }
    return 0;
}

bool RaloCtrlWThrC::commandsGone(int control)
{
    char byte;
    const ssize_t got = recv(control, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

void RaloCtrlWThrC::SelIs0(RaloCtrlMainC*)
{
}

void RaloCtrlWThrC::initInstance(unsigned index, int traceFlag)
{
    RaloCtrlWThrSingleInstanceS& slot = slots[index];
    std::memset(static_cast<void*>(&slot), 0, sizeof(slot));
    watchedStale = true;
    slot.recv.socket = -1;
    slot.send.socket = -1;
    const std::size_t length = static_cast<std::size_t>(ralosrtp__getDataLen());
    slot.inputContext = RaloXOsMemC::FileLineMalloc(__FILE__, __LINE__, length, RaloXOsMemC::kindModule);
    slot.outputContext = RaloXOsMemC::FileLineMalloc(__FILE__, __LINE__, length, RaloXOsMemC::kindModule);
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(srtpLibSema);
        ralosrtp__init(traceFlag, threadNumber, slot.inputContext, RaloWThrStateSrtpIn);
        ralosrtp__init(traceFlag, threadNumber, slot.outputContext, RaloWThrStateSrtpOut);
    }
    slot.recvState = RaloWThrStatePlain;
    slot.sendState = RaloWThrStatePlain;
}

void RaloCtrlWThrC::exitInstance(unsigned index)
{
    RaloCtrlWThrSingleInstanceS& slot = slots[index];
    if (slot.timer != nullptr) {
        RaloEnvC::TimerExit(&slot.timer);
    }
    RaloPayLoadC::retPayLoadBuffer(__FILE__, __LINE__, &slot.buffer);
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(srtpLibSema);
        ralosrtp__exit(slot.inputContext);
        ralosrtp__exit(slot.outputContext);
    }
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &slot.inputContext);
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &slot.outputContext);
}

void RecvSendSocketToString(char* text, int size, int receiveSocket, int sendSocket)
{
    int used = receiveSocket == -1 ? std::snprintf(text, static_cast<std::size_t>(size), "recvSocket=xxxx ")
                                   : std::snprintf(text, static_cast<std::size_t>(size), "recvSocket=%4u ",
                                                   static_cast<unsigned>(receiveSocket));
    if (used < 0 || used >= size) {
        std::snprintf(text, static_cast<std::size_t>(size), "?error?");
        return;
    }
    const std::size_t rest = static_cast<std::size_t>(size - used);
    if (sendSocket == -1) {
        std::snprintf(text + used, rest, "sendSocket=xxxx ");
    } else {
        std::snprintf(text + used, rest, "sendSocket=%4u ", static_cast<unsigned>(sendSocket));
    }
}
