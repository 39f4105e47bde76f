#include "RaloXOsTlsC.h"

#include "RaloEnvC.h"
#include "RaloTextCut.h"
#include "RaloXOsConC.h"
#include "RaloXOsSemaC.h"
#include "runSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sched.h>

namespace {

RaloXOsSemaStaticC sema(__FILE__, __LINE__, "S  sema");
RaloXOsTlsC* RaloXOsTlsC_PtrArray[RaloXOsTlsC::tableSize];
bool firstConstructionDone = false;
pthread_key_t keyTlsIndexMyData;
std::atomic<bool> keyCreated{false};

const int raloPriority = 89;

}  // namespace

RaloXOsTlsC::RaloXOsTlsC(RaloCtrlMainThreadFuncData* dataPtr) {
    if (dataPtr == nullptr) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "(dataPtr == NULL)");
    setNewFL(__FILE__, __LINE__, "RaloXOsTlsC");
    affinityMask = 0;
    receiveSockets = 0;
    threadNo = dataPtr->threadNo;
    raloTextCut(threadName, sizeof threadName, dataPtr->name);
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
        if (!firstConstructionDone) {
            std::memset(RaloXOsTlsC_PtrArray, 0, sizeof RaloXOsTlsC_PtrArray);
            firstConstructionDone = true;
        }
        if (threadNo < 0 || threadNo >= tableSize) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "(threadNo >= %i) threadNo=%i", tableSize, threadNo);
        }
        RaloXOsTlsC_PtrArray[threadNo] = this;
        thread = pthread_self();
        tid = dataPtr->tid;
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloXOsTlsC::RaloXOsTlsC() TID=%5i threadNo=%3i name=%s", tid,
                        threadNo, dataPtr->name);
        priority = 0;
        policy = 1000;
        std::snprintf(policyName, sizeof policyName, "%s", getPolicyName(policy));
        sched_param param{};
        int current = 0;
        const int result = pthread_getschedparam(thread, &current, &param);
        if (result != 0) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "pthread_getschedparam() failed! TID=%i => errno(%i)=%s", tid,
                            result, getErrorString(result));
        } else {
            policy = current;
            priority = param.sched_priority;
            std::snprintf(policyName, sizeof policyName, "%s", getPolicyName(policy));
        }
        if (policy != SCHED_FIFO || priority != raloPriority) setPolicyPriority(SCHED_FIFO, raloPriority);
        setAffinity(0, 0);
        period = 0;
        received = 0;
        sent = 0;
    }
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
    if (!keyCreated.load()) {
        const int result = pthread_key_create(&keyTlsIndexMyData, nullptr);
        if (result != 0) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx,
                            "failed:  pthread_key_create(&keyTlsIndexMyData, NULL) => errno=%s", getErrorString(result));
        }
        keyCreated.store(true);
    }
    const int result = pthread_setspecific(keyTlsIndexMyData, this);
    if (result != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx,
                        "failed:  pthread_setspecific(keyTlsIndexMyData, v_ptr) => errno=%s", getErrorString(result));
    }
}

RaloXOsTlsC::~RaloXOsTlsC() {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
    if (RaloXOsTlsC_PtrArray[threadNo] == this) RaloXOsTlsC_PtrArray[threadNo] = nullptr;
    if (keyCreated.load() && pthread_getspecific(keyTlsIndexMyData) == this) pthread_setspecific(keyTlsIndexMyData, nullptr);
}

// The table's listing reads these fields from another thread: each setter
// changes them under the table's lock.
void RaloXOsTlsC::setPolicyPriority(int newPolicy, int newPriority) {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloXOsTlsC::setPolicyPriority(policy=%s, priority=%i)",
                    getPolicyName(newPolicy), newPriority);
    int result = 0;
    if (!runsettings__noRealTime()) {
        sched_param param{};
        param.sched_priority = newPriority;
        result = pthread_setschedparam(thread, newPolicy, &param);
    }
    if (result != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "pthread_setschedparam() failed! TID=%i => errno(%i)=%s", tid,
                        result, getErrorString(result));
        return;
    }
    std::snprintf(policyName, sizeof policyName, "%s", getPolicyName(newPolicy));
    policy = newPolicy;
    priority = newPriority;
}

const char* RaloXOsTlsC::getPolicyName(int policy) {
    switch (policy) {
        case 0: return "SCHED_OTHER";
        case 1: return "SCHED_FIFO";
        case 2: return "SCHED_RR";
        default: return "SCHED_<? ?>";
    }
}

void RaloXOsTlsC::setAffinity(unsigned mask, int sockets) {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
    if (mask == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        const int result = pthread_getaffinity_np(thread, sizeof set, &set);
        if (result != 0) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "pthread_getaffinity_np() failed! TID=%i => errno(%i)=%s", tid,
                            result, getErrorString(result));
        } else {
            for (unsigned cpu = 0; cpu < 32; ++cpu) {
                if (CPU_ISSET(cpu, &set)) mask |= 1u << cpu;
            }
        }
        affinityMask = mask;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned cpu = 0; cpu < 32; ++cpu) {
        if (mask & (1u << cpu)) CPU_SET(cpu, &set);
    }
    const int result = pthread_setaffinity_np(thread, sizeof set, &set);
    if (result != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "pthread_setaffinity_np() failed! TID=%i => errno(%i)=%s", tid,
                        result, getErrorString(result));
    } else {
        affinityMask = mask;
    }
    receiveSockets = sockets;
}

void RaloXOsTlsC::setPacketRecvSend(unsigned newPeriod, unsigned newReceived, unsigned newSent) {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
    period = newPeriod;
    received = newReceived;
    sent = newSent;
}

RaloXOsTlsC* RaloXOsTlsC::getMyData() {
    if (!keyCreated.load()) return nullptr;
    return static_cast<RaloXOsTlsC*>(pthread_getspecific(keyTlsIndexMyData));
}

int RaloXOsTlsC::getMyThreadNo() {
    RaloXOsTlsC* const mine = getMyData();
    return mine ? mine->threadNo : 0;
}

const char* RaloXOsTlsC::getErrorString(int errorNumber) {
    if (!keyCreated.load()) return "?? !!<1> ??";
    RaloXOsTlsC* const mine = getMyData();
    if (mine == nullptr) return "?? !!<2> ??";
    // The GNU form may answer a static text instead of filling the buffer.
    const char* const text = strerror_r(errorNumber, mine->errorText, sizeof mine->errorText);
    if (text != mine->errorText) std::snprintf(mine->errorText, sizeof mine->errorText, "%s", text);
    return mine->errorText;
}

void RaloXOsTlsC::printf_thread_info(int socket) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "RaloXOsTlsC::printf_thread_info(SOCKET wSdx) wSdx=%i", socket);
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(sema);
    RaloXOsConC::printf(socket, 'T', "no  TID    thread-name       prio  policy        affinity  noMax     packets / %2uS", 20u);
    RaloXOsConC::printf(socket, 'T', ".   .      .                 .     .                        RcvSock    recv   send");
    if (!firstConstructionDone) return;
    for (int index = 0; index < tableSize; ++index) {
        const RaloXOsTlsC* const entry = RaloXOsTlsC_PtrArray[index];
        if (entry == nullptr) continue;
        RaloXOsConC::printf(socket, 'T', "%2i  %5i  %-16s  %4i  %-12s  0x%08X   %3i     %6u %6u", index, entry->tid,
                            entry->threadName, entry->priority, entry->policyName, entry->affinityMask, entry->receiveSockets,
                            entry->received, entry->sent);
    }
}
