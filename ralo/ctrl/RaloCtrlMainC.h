#pragma once
// The shell of a control thread. On the creator's side it owns the command
// socket pair (and for the manager the two queues) and starts the thread;
// on the thread's side it runs the select loop and hands every event to
// the worker interface of its kind.

#include "RaloCtrlCmdS.h"
#include "RaloCtrlMainThreadData.h"
#include "RaloCtrlSockC.h"
#include "RaloCtrlWIfC.h"

#include <sys/select.h>
#include <sys/time.h>

enum RaloCtrlMainTypeE {
    RaloCtrlMainTypeTest = 1,
    RaloCtrlMainTypeUdpTest = 2,
    RaloCtrlMainTypeManager = 3,
    RaloCtrlMainTypeManagerRelay = 4,
    RaloCtrlMainTypeRelayWorker = 5,
};

// Makes the worker interface of a kind on the new thread.
using RaloCtrlWIfFactory = RaloCtrlWIfC* (*)(RaloCtrlMainTypeE kind);

class RaloCtrlCmdQueC;

class RaloCtrlMainC {
public:
    static constexpr int firstThreadNo = 10;

    // The modules of the worker interfaces fill this table; a kind without
    // an entry ends the program when its thread starts.
    static void setWorkerFactory(RaloCtrlMainTypeE kind, RaloCtrlWIfFactory factory);
    static RaloCtrlWIfFactory getWorkerFactory(RaloCtrlMainTypeE kind);

    // Creator side.
    explicit RaloCtrlMainC(RaloCtrlMainTypeE kind);
    // Thread side: takes over the pair made by the creator.
    RaloCtrlMainC(RaloCtrlMainTypeE kind, const int sockets[2]);
    ~RaloCtrlMainC();
    RaloCtrlMainC(RaloCtrlMainC const&) = delete;
    RaloCtrlMainC& operator=(RaloCtrlMainC const&) = delete;

    int setThreadStartFunc(RaloCtrlThreadStartFunc function);
    RaloCtrlThreadStartFunc getThreadStartFunc() const { return threadStartFunc; }

    // Starts the thread and returns 0 once it has sent code 10; -1 without
    // a start function, when the thread could not be made or when it ended
    // before code 10.
    int RaloCtrlMainThreadOpen();
    int RaloCtrlMainThreadClose() { return 0; }

    // The select loop (thread side).
    int RaloCtrlMainThreadFunc(std::atomic<int>* handshake, RaloCtrlMainThreadFuncData* data);
    // Body of every control thread.
    static int thread_func(std::atomic<int>* handshake, RaloCtrlMainThreadFuncData* data);

    int CtrlSendCmdShort(RaloCtrlCmdE code);
    // 351 for a null argument, 352 for a null record, else CtrlSend's result.
    int SendCmd(RaloCtrlCmdS** record);
    // Copies the oldest element of the reply queue (272 bytes) to *record;
    // 0, or -1 when there is none.
    int RecvCmd(RaloCtrlCmdS** record);

    RaloCtrlMainTypeE getKind() const { return kind; }
    const char* getThreadName() const { return threadName; }
    int getThreadNo() const { return threadNo; }
    int getInitResult() const { return initResult; }
    RaloCtrlSockC& getCtrlSock() { return ctrlSock; }
    RaloCtrlWIfC* getWorkerIf() const { return workerIf; }

    RaloCtrlCmdQueC* getSecondQueue() const { return secondQueue; }
    RaloCtrlCmdQueC* getReplyQueue() const { return replyQueue; }
    // The manager's queues, copied into the object that holds them as the
    // second of their two holders; the destructor releases its share.
    void setQueues(RaloCtrlCmdQueC* second, RaloCtrlCmdQueC* reply);

    // Select-loop state for the worker interface's hooks.
    fd_set* getReadSet() { return &readSet; }
    void setWatched(int count, int highest) {
        watchedCount = count;
        highestSocket = highest;
    }
    int getSelectResult() const { return selectResult; }
    // A non-zero loop result ends the loop with that result after the hook.
    void setLoopResult(int result) { loopResult = result; }
    int getLoopResult() const { return loopResult; }

private:
    void nameAfterKind();

    RaloCtrlMainTypeE kind;
    char threadName[33];
    int threadNo;
    int initResult;
    RaloCtrlCmdQueC* secondQueue;
    RaloCtrlCmdQueC* replyQueue;
    RaloCtrlWIfC* workerIf;
    RaloCtrlSockC ctrlSock;
    RaloCtrlThreadStartFunc threadStartFunc;
    bool threadOpened;
    int loopResult;
    int selectResult;
    bool withTimeLimit;
    timeval timeLimit;
    int watchedCount;
    int highestSocket;
    fd_set readSet;
    timeval stamps[4];
};
