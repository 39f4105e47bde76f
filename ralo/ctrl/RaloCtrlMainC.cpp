#include "RaloCtrlMainC.h"

#include "RaloCtrlCmdQueC.h"
#include "RaloEnvC.h"
#include "RaloTextCut.h"
#include "RaloXOsTlsC.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const int kindCount = 6;
std::atomic<RaloCtrlWIfFactory> workerFactories[kindCount];
std::atomic<int> nextThreadNo{RaloCtrlMainC::firstThreadNo};

const useconds_t handshakePollUs = 20000;

bool knownKind(int kind) { return kind >= RaloCtrlMainTypeTest && kind <= RaloCtrlMainTypeRelayWorker; }

void stamp(timeval& at) { gettimeofday(&at, nullptr); }

}  // namespace

void RaloCtrlMainC::setWorkerFactory(RaloCtrlMainTypeE kind, RaloCtrlWIfFactory factory) {
    if (knownKind(kind)) workerFactories[kind].store(factory);
}

RaloCtrlWIfFactory RaloCtrlMainC::getWorkerFactory(RaloCtrlMainTypeE kind) {
    return knownKind(kind) ? workerFactories[kind].load() : nullptr;
}

RaloCtrlMainC::RaloCtrlMainC(RaloCtrlMainTypeE kindOf)
    : kind(kindOf), threadName{}, threadNo(nextThreadNo++), initResult(0), secondQueue(nullptr), replyQueue(nullptr),
      workerIf(nullptr), threadStartFunc(nullptr), threadOpened(false), loopResult(0), selectResult(0),
      withTimeLimit(false), timeLimit{}, watchedCount(0), highestSocket(-1), stamps{} {
    FD_ZERO(&readSet);
    if (!knownKind(kind)) {
        initResult = 1;
    } else {
        initResult = ctrlSock.SockInitasServer() == 0 ? 0 : 1;
        nameAfterKind();
        if (kind == RaloCtrlMainTypeManager) {
            secondQueue = new RaloCtrlCmdQueC;
            replyQueue = new RaloCtrlCmdQueC;
        }
    }
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloCtrlMainC::RaloCtrlMainC(socket %i)  %i %i", ctrlSock.getSocket(),
                    ctrlSock.getPairSocket(0), ctrlSock.getPairSocket(1));
}

RaloCtrlMainC::RaloCtrlMainC(RaloCtrlMainTypeE kindOf, const int sockets[2])
    : kind(kindOf), threadName{}, threadNo(0), initResult(0), secondQueue(nullptr), replyQueue(nullptr), workerIf(nullptr),
      threadStartFunc(nullptr), threadOpened(true), loopResult(0), selectResult(0), withTimeLimit(false), timeLimit{},
      watchedCount(0), highestSocket(-1), stamps{} {
    FD_ZERO(&readSet);
    ctrlSock.SockInitasClient(sockets);
    if (!knownKind(kind)) {
        initResult = 1;
    } else if (const RaloCtrlWIfFactory factory = getWorkerFactory(kind)) {
        workerIf = factory(kind);
    }
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloCtrlMainC::RaloCtrlMainC(socket %i)  %i %i", ctrlSock.getSocket(),
                    ctrlSock.getPairSocket(0), ctrlSock.getPairSocket(1));
}

RaloCtrlMainC::~RaloCtrlMainC() {
    if (secondQueue) secondQueue->unused();
    if (replyQueue) replyQueue->unused();
    if (workerIf) workerIf->deleteThis();
    // The thread's end goes with the thread, so its creator sees the end of
    // the stream; a creator whose thread never ran gives back both ends.
    if (ctrlSock.getSocket() >= 0) close(ctrlSock.getSocket());
    if (!threadOpened && ctrlSock.getPairSocket(1) >= 0) close(ctrlSock.getPairSocket(1));
}

void RaloCtrlMainC::nameAfterKind() {
    static const char* const patterns[] = {"", "RaloTest_%03i", "RaloTUdp_%03i", "RaloMan__%03i", "RaloManC_%03i",
                                           "RaloThr__%03i"};
    std::snprintf(threadName, sizeof threadName, patterns[kind], threadNo);
}

void RaloCtrlMainC::setQueues(RaloCtrlCmdQueC* second, RaloCtrlCmdQueC* reply) {
    secondQueue = second;
    replyQueue = reply;
}

int RaloCtrlMainC::setThreadStartFunc(RaloCtrlThreadStartFunc function) {
    if (function == nullptr) return -1;
    threadStartFunc = function;
    return 0;
}

int RaloCtrlMainC::RaloCtrlMainThreadOpen() {
    if (threadStartFunc == nullptr) return -1;
    RaloCtrlMainStartThreadFuncData start{};
    start.namePtr = threadName;
    start.thread_func = thread_func;
    raloTextCut(start.data.name, sizeof start.data.name, threadName);
    start.data.threadNo = threadNo;
    start.data.startFunc = threadStartFunc;
    start.data.kind = kind;
    start.data.sockets[0] = ctrlSock.getPairSocket(0);
    start.data.sockets[1] = ctrlSock.getPairSocket(1);
    start.handshake.store(RaloCtrlHandshakeWaiting);
    threadStartFunc(&start);
    int handshake = start.handshake.load();
    while (handshake == RaloCtrlHandshakeWaiting) {
        usleep(handshakePollUs);
        handshake = start.handshake.load();
    }
    if (handshake == RaloCtrlHandshakeFailed) return -1;
    threadOpened = true;
    // Code 10 once SelIni is done; the end of the stream when it failed.
    return ctrlSock.CtrlRecv() == 0 ? 0 : -1;
}

int RaloCtrlMainC::thread_func(std::atomic<int>* handshake, RaloCtrlMainThreadFuncData* data) {
    if (data == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "thread_func: (threadFuncDataPtr == NULL)");
        return -1;
    }
    // Lives as long as the program: others read the thread table.
    new RaloXOsTlsC(data);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "thread_func: type=0x%08x", static_cast<unsigned>(data->kind));
    auto* loop = new RaloCtrlMainC(static_cast<RaloCtrlMainTypeE>(data->kind), data->sockets);
    loop->setThreadStartFunc(data->startFunc);
    const int result = loop->RaloCtrlMainThreadFunc(handshake, data);
    delete loop;
    return result;
}

int RaloCtrlMainC::RaloCtrlMainThreadFunc(std::atomic<int>* handshake, RaloCtrlMainThreadFuncData* data) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloCtrlMainThreadFunc() thread=%s ", data->name);
    raloTextCut(threadName, sizeof threadName, data->name);
    threadNo = data->threadNo;
    // From here on the creator's start data may be gone.
    handshake->store(0);
    loopResult = 0;
    selectResult = 0;
    FD_ZERO(&readSet);
    watchedCount = 0;
    highestSocket = -1;
    if (workerIf == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "RaloCtrlMainThreadFunc() no worker interface kind=%i thread=%s",
                        kind, threadName);
        return -1;
    }
    workerIf->SelIni(this);
    for (timeval& at : stamps) stamp(at);
    for (;;) {
        if (loopResult != 0) return loopResult;
        stamp(stamps[0]);
        FD_ZERO(&readSet);
        workerIf->SelSet(this);
        stamp(stamps[1]);
        selectResult = select(highestSocket + 1, &readSet, nullptr, nullptr, withTimeLimit ? &timeLimit : nullptr);
        stamp(stamps[2]);
        if (selectResult < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "failed: select() => errno=%s", RaloXOsTlsC::getErrorString(error));
            return -1;
        }
        if (selectResult == 0) {
            workerIf->SelIs0(this);
        } else if (workerIf->SelIsP(this) == 1) {
            return 0;
        }
        stamp(stamps[3]);
    }
}

int RaloCtrlMainC::CtrlSendCmdShort(RaloCtrlCmdE code) {
    const RaloCtrlCmdS record{RaloCtrlCmdMinLen, code};
    return ctrlSock.CtrlSend(&record);
}

int RaloCtrlMainC::SendCmd(RaloCtrlCmdS** record) {
    if (record == nullptr) return 351;
    if (*record == nullptr) return 352;
    return ctrlSock.CtrlSend(*record);
}

int RaloCtrlMainC::RecvCmd(RaloCtrlCmdS** record) {
    if (record == nullptr || *record == nullptr || replyQueue == nullptr) return -1;
    RaloCtrlCmdQueEle* element = nullptr;
    replyQueue->readEle(&element);
    if (element == nullptr) return -1;
    std::memcpy(*record, &element->record, sizeof element->record);
    replyQueue->freeEle(&element);
    return 0;
}
