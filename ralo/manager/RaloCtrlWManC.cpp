#include "RaloCtrlWManC.h"

#include "RaloCtrlCmdQueC.h"
#include "RaloCtrlWThrC.h"
#include "RaloEndPointListC.h"
#include "RaloEnvC.h"
#include "RaloFileC.h"
#include "RaloXOsConC.h"

#include <sys/select.h>

#include <cstring>

std::atomic<int> RaloCtrlWManC__readIniFile{0};

namespace {

RaloCtrlWManC* wManPtr = nullptr;
RaloEndPointListC* EndpointListP = nullptr;

const int watchGrowth = 4;
const int watchMax = FD_SETSIZE - 2;

// A descriptor beyond the set's size cannot be watched: setting its bit
// would write past the set.
bool watchable(int descriptor) { return descriptor >= 0 && descriptor < FD_SETSIZE; }

// Left out of the set, such a connection would never be served and its
// peer would wait for ever: the caller closes it at once.
bool beyondSet(int descriptor) {
    if (descriptor < FD_SETSIZE) return false;
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "descriptor %i >= FD_SETSIZE=%i: not watched", descriptor,
                    FD_SETSIZE);
    return true;
}

void addToSet(fd_set* set, int descriptor, int& count, int& highest) {
    FD_SET(descriptor, set);
    ++count;
    if (descriptor > highest) highest = descriptor;
}

bool isSet(int descriptor, fd_set* set) { return watchable(descriptor) && FD_ISSET(descriptor, set); }

}  // namespace

RaloCtrlWManC* RaloCtrlWManC::getManager() { return wManPtr; }

RaloEndPointListC* RaloCtrlWManC::getEndPointList() {
    if (EndpointListP == nullptr) EndpointListP = new RaloEndPointListC;
    return EndpointListP;
}

RaloCtrlWIfC* RaloCtrlWManC::create(RaloCtrlMainTypeE) { return new RaloCtrlWManC; }

void RaloCtrlWManC::registerKinds() {
    RaloCtrlMainC::setWorkerFactory(RaloCtrlMainTypeManager, create);
    RaloCtrlWThrC::registerKinds();
}

RaloCtrlWManC::RaloCtrlWManC()
    : waitForThreadAnswer(0), relay(nullptr), watchSocketsCount(watchGrowth), watchSocketsPtr(new int[watchGrowth]()) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceNC, "RaloCtrlWManC::RaloCtrlWManC()");
    RaloFileC::readIniFile();
    if (wManPtr != nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "RaloCtrlWManC::RaloCtrlWManC() only one instance allowed!");
    }
    wManPtr = this;
    core.init(this, RaloFileC::readIniFileAffinityBitMask(), RaloFileC::readIniFileMaxSupportedStreams());
}

RaloCtrlWManC::~RaloCtrlWManC() {
    if (wManPtr != this) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "RaloCtrlWManC::~RaloCtrlWManC() (wManPtr != this)");
    } else {
        wManPtr = nullptr;
    }
    delete[] watchSocketsPtr;
}

void RaloCtrlWManC::SelIni(RaloCtrlMainC* own) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloCtrlWManC::SelIni ");
    auto* loop = new RaloCtrlMainC(RaloCtrlMainTypeManagerRelay);
    if (loop->getInitResult() != 0) {
        delete loop;
        own->setLoopResult(-1);
        return;
    }
    loop->setThreadStartFunc(own->getThreadStartFunc());
    loop->RaloCtrlMainThreadOpen();
    loop->setQueues(own->getSecondQueue(), own->getReplyQueue());
    relay = loop;
    own->CtrlSendCmdShort(RaloCtrlCmdThreadUp);
    own->setLoopResult(0);
}

void RaloCtrlWManC::SelSet(RaloCtrlMainC* own) {
    fd_set* set = own->getReadSet();
    FD_ZERO(set);
    int count = 0;
    int highest = -1;
    chkCtrlSocket();
    if (watchSocketsCount > watchMax) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx,
                        "((watchSocketsCount+2) > FD_SETSIZE) watchSocketsCount=%i, FD_SETSIZE=%i", watchSocketsCount,
                        FD_SETSIZE);
    }
    for (int i = 0; i < watchSocketsCount; ++i) {
        const int descriptor = watchSocketsPtr[i];
        if (descriptor == 0) continue;
        if (beyondSet(descriptor)) {
            core.workerGone(descriptor);
            clrCtrlSocket(descriptor);
            continue;
        }
        addToSet(set, descriptor, count, highest);
    }
    RaloCtrlSockC& commands = own->getCtrlSock();
    if (beyondSet(commands.getSocket())) commands.SockClose();
    // While workers owe answers, new commands wait in the socket.
    if (waitForThreadAnswer == 0 && commands.getSocket() >= 0) addToSet(set, commands.getSocket(), count, highest);
    const int console = RaloXOsConC::getFdInput();
    if (beyondSet(console)) {
        RaloXOsConC::closeInput();
    } else if (console >= 0) {
        addToSet(set, console, count, highest);
    }
    own->setWatched(count, highest);
    own->setLoopResult(0);
}

int RaloCtrlWManC::SelIsP(RaloCtrlMainC* own) {
    fd_set* set = own->getReadSet();
    if (waitForThreadAnswer == 0 && isSet(own->getCtrlSock().getSocket(), set)) IfCtrl(&own->getCtrlSock());
    chkCtrlSocket();
    for (int i = 0; i < watchSocketsCount; ++i) {
        if (watchSocketsPtr[i] != 0 && isSet(watchSocketsPtr[i], set)) IfCtrlWithSocket(watchSocketsPtr[i]);
    }
    const int console = RaloXOsConC::getFdInput();
    if (isSet(console, set)) {
        // Room for the terminating zero behind 90 bytes.
        char line[91];
        int size = 90;
        int answerSocket = -1;
        if (RaloXOsConC::workForFdInput(&answerSocket, line, &size) == 0) workForConInput(answerSocket, line, size);
    }
    own->setLoopResult(0);
    return 0;
}

void RaloCtrlWManC::SelIs0(RaloCtrlMainC* own) { own->setLoopResult(0); }

int RaloCtrlWManC::CtrlSend(RaloCtrlSockC* socket, const RaloCtrlCmdS* record) {
    if (relay != nullptr && relay->getReplyQueue() != nullptr) return relay->getReplyQueue()->write(record);
    return socket->CtrlSend(record);
}

int RaloCtrlWManC::IfCtrl(RaloCtrlSockC* own) {
    if (own->CtrlRecv() != 0) return 304;
    IfCtrlWorkForCmd(own, own->getRecord());
    return 0;
}

int RaloCtrlWManC::IfCtrlWithSocket(int descriptor) {
    RaloCtrlSockC* socket = core.findCtrlSock(descriptor);
    if (socket == nullptr || socket->CtrlRecv() != 0) {
        // A worker whose loop has ended leaves the end of the stream,
        // readable for ever: it is watched no longer.
        core.workerGone(descriptor);
        clrCtrlSocket(descriptor);
        return 289;
    }
    IfCtrlWorkForCmd(socket, socket->getRecord());
    return 0;
}

void RaloCtrlWManC::setCtrlSocket(int descriptor) {
    for (;;) {
        for (int i = 0; i < watchSocketsCount; ++i) {
            if (watchSocketsPtr[i] == descriptor) return;
        }
        for (int i = 0; i < watchSocketsCount; ++i) {
            if (watchSocketsPtr[i] == 0) {
                watchSocketsPtr[i] = descriptor;
                return;
            }
        }
        int* grown = new int[watchSocketsCount + watchGrowth]();
        std::memcpy(grown, watchSocketsPtr, sizeof(int) * static_cast<unsigned>(watchSocketsCount));
        delete[] watchSocketsPtr;
        watchSocketsPtr = grown;
        watchSocketsCount += watchGrowth;
    }
}

void RaloCtrlWManC::clrCtrlSocket(int descriptor) {
    for (int i = 0; i < watchSocketsCount; ++i) {
        if (watchSocketsPtr[i] == descriptor) {
            watchSocketsPtr[i] = 0;
            return;
        }
    }
}

void RaloCtrlWManC::chkCtrlSocket() {
    for (int i = 0; i < watchSocketsCount; ++i) {
        if (watchSocketsPtr[i] == 0) continue;
        if (watchSocketsPtr[i] < RaloEnvC::getMinSocket()) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "(this->watchSocketsPtr[i] < RaloEnvC::getMinSocket())");
        } else if (watchSocketsPtr[i] > RaloEnvC::getMaxSocket()) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "(this->watchSocketsPtr[i] > RaloEnvC::getMaxSocket())");
        }
    }
}

void RaloCtrlWManC::incWaitForThreadAnswer() {
    if (wManPtr == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "failed: (wManPtr == NULL)");
        return;
    }
    ++wManPtr->waitForThreadAnswer;
}

void RaloCtrlWManC::decWaitForThreadAnswer() {
    if (wManPtr == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "failed: (wManPtr == NULL)");
        return;
    }
    if (--wManPtr->waitForThreadAnswer < 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "failed: (wManPtr->waitForThreadAnswer < 0)");
        wManPtr->waitForThreadAnswer = 0;
    }
}
