#include "RaloEnvC.h"

#include "RaloXOsMemC.h"
#include "RaloXOsTlsC.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct ThreadParameter {
    pthread_t thread;
    pthread_mutex_t createMutex;
    pthread_cond_t createCond;
    int tid;
    RaloCtrlMainStartThreadFuncData* threadDataPtr;
    bool started;      // the new thread has named itself
    bool creatorDone;  // the creator no longer touches the block
    char name[32];
};

const size_t defaultStackSize = 0x20000;

std::atomic<RaloCtrlThreadStartFunc> storedStartFunction{nullptr};

void fatalCall(const char* text, int error) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, text, RaloXOsTlsC::getErrorString(error));
}

void errorCall(const char* text, int error) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, text, RaloXOsTlsC::getErrorString(error));
}

void releaseParameter(ThreadParameter* para) {
    int result = pthread_mutex_destroy(&para->createMutex);
    if (result != 0) errorCall("failed:  pthread_mutex_destroy(&(para->createMutex)) => errno=%s", result);
    result = pthread_cond_destroy(&para->createCond);
    if (result != 0) errorCall("failed: pthread_cond_destroy(&(para->createCond)) => errno=%s", result);
    void* block = para;
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block);
}

void* ThreadFuncBasicLINUX(void* argument) {
    auto* para = static_cast<ThreadParameter*>(argument);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "inside new thread: %s", para->name);
    RaloCtrlMainStartThreadFuncData* const start = para->threadDataPtr;
    para->tid = static_cast<int>(syscall(SYS_gettid));
    if (start != nullptr) start->data.tid = para->tid;
    prctl(PR_SET_NAME, para->name, 0, 0, 0);

    int result = pthread_mutex_lock(&para->createMutex);
    if (result != 0) errorCall("failed: pthread_mutex_lock(&(para->createMutex)) => errno=%s", result);
    para->started = true;
    result = pthread_cond_signal(&para->createCond);
    if (result != 0) errorCall("failed: pthread_cond_signal(&(para->createCond)) => errno=%s", result);
    result = pthread_mutex_unlock(&para->createMutex);
    if (result != 0) errorCall("failed: pthread_mutex_unlock(&(para->createMutex)) => errno=%s", result);

    if (start == nullptr) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "check parameter: (para->threadDataPtr == NULL) => errno=%s",
                        RaloXOsTlsC::getErrorString(EINVAL));
    } else {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "enter  new thread: %s", para->name);
        start->thread_func(&start->handshake, &start->data);
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, "leave      thread: %s", para->name);
    }

    // The creator may still be detaching; the block goes only after it is done.
    pthread_mutex_lock(&para->createMutex);
    while (!para->creatorDone) pthread_cond_wait(&para->createCond, &para->createMutex);
    pthread_mutex_unlock(&para->createMutex);
    releaseParameter(para);
    return nullptr;
}

}  // namespace

void RaloEnvC::setFuncPtr(RaloCtrlThreadStartFunc function) { storedStartFunction.store(function); }

RaloCtrlThreadStartFunc RaloEnvC::getFuncPtr() { return storedStartFunction.load(); }

int RaloEnvC::createThread(RaloCtrlMainStartThreadFuncData* threadData) {
    if (threadData == nullptr) {
        trace(__FILE__, __LINE__, RaloEnvTraceEx, "check parameter: (threadData == 0)");
        return 0;
    }
    if (threadData->namePtr == nullptr) {
        trace(__FILE__, __LINE__, RaloEnvTraceEx, "check parameter: (threadData->namePtr == 0)");
        return 0;
    }
    auto* para = static_cast<ThreadParameter*>(
        RaloXOsMemC::FileLineMalloc(__FILE__, __LINE__, sizeof(ThreadParameter), RaloXOsMemC::kindModule));
    std::memset(para, 0, sizeof *para);
    para->threadDataPtr = threadData;
    std::snprintf(para->name, sizeof para->name, "%s", threadData->namePtr);
    int result = pthread_mutex_init(&para->createMutex, nullptr);
    if (result != 0) fatalCall("failed: pthread_mutex_init(&(para->createMutex), NULL) => errno=%s", result);
    result = pthread_cond_init(&para->createCond, nullptr);
    if (result != 0) fatalCall("failed: pthread_cond_init(&(para->createCond), NULL) => errno=%s", result);
    size_t stacksize = defaultStackSize;
    if (static_cast<size_t>(PTHREAD_STACK_MIN) > stacksize) stacksize = 2 * static_cast<size_t>(PTHREAD_STACK_MIN);
    pthread_attr_t attr;
    result = pthread_attr_init(&attr);
    if (result != 0) fatalCall("failed: pthread_attr_init(&attr) => errno=%s", result);
    result = pthread_attr_setinheritsched(&attr, PTHREAD_INHERIT_SCHED);
    if (result != 0) fatalCall("failed: pthread_attr_setinheritsched(&attr, PTHREAD_INHERIT_SCHED) => errno=%s", result);
    result = pthread_attr_setstacksize(&attr, stacksize);
    if (result != 0) fatalCall("failed: pthread_attr_setstacksize(&attr, stacksize) => errno=%s", result);
    result = pthread_mutex_lock(&para->createMutex);
    if (result != 0) fatalCall("failed: pthread_mutex_lock(&(para->createMutex)) => errno=%s", result);

    trace(__FILE__, __LINE__, RaloEnvTraceIn, "create new thread: %s", para->name);
    result = pthread_create(&para->thread, &attr, ThreadFuncBasicLINUX, para);
    pthread_attr_destroy(&attr);
    if (result != 0) {
        errorCall("failed: pthread_create(...) => errno=%s", result);
        pthread_mutex_unlock(&para->createMutex);
        releaseParameter(para);
        // The creator waits for the handshake: tell it no thread comes.
        threadData->handshake.store(RaloCtrlHandshakeFailed);
        return 1;
    }
    while (!para->started) {
        result = pthread_cond_wait(&para->createCond, &para->createMutex);
        if (result != 0) fatalCall("failed: pthread_cond_wait(&(para->createCond), &(para->createMutex)) => errno=%s", result);
    }
    trace(__FILE__, __LINE__, RaloEnvTraceIn, "detach new thread: %s", para->name);
    result = pthread_detach(para->thread);
    if (result != 0) fatalCall("failed: pthread_detach(para->thread) => errno=%s", result);
    para->creatorDone = true;
    pthread_cond_signal(&para->createCond);
    result = pthread_mutex_unlock(&para->createMutex);
    if (result != 0) fatalCall("failed: pthread_mutex_unlock(&(para->createMutex)) => errno=%s", result);
    return 1;
}
