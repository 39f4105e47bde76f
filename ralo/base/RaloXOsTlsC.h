#pragma once
// What each of the proxy's own threads keeps about itself: number, name,
// scheduling, CPU affinity, the packet counts a worker reports, and the
// buffer for error texts. Reachable from the thread through a key and from
// everywhere through a table of 100 entries.

#include "RaloCtrlMainThreadData.h"
#include "RaloObjIdC.h"

#include <pthread.h>

class RaloXOsTlsC : public RaloObjIdC {
public:
    static constexpr int tableSize = 100;

    explicit RaloXOsTlsC(RaloCtrlMainThreadFuncData* dataPtr);
    ~RaloXOsTlsC();

    void setPolicyPriority(int policy, int priority);
    void setAffinity(unsigned mask, int receiveSockets);
    void setPacketRecvSend(unsigned period, unsigned received, unsigned sent);

    static const char* getPolicyName(int policy);
    static RaloXOsTlsC* getMyData();
    static int getMyThreadNo();
    static const char* getErrorString(int errorNumber);
    static void printf_thread_info(int socket);

    int getThreadNo() const { return threadNo; }
    const char* getThreadName() const { return threadName; }
    int getTid() const { return tid; }
    int getPolicy() const { return policy; }
    int getPriority() const { return priority; }
    unsigned getAffinity() const { return affinityMask; }
    int getReceiveSockets() const { return receiveSockets; }

private:
    pthread_t thread;
    int tid;
    int policy;
    unsigned affinityMask;
    int receiveSockets;
    char policyName[12];
    int priority;
    unsigned period;
    unsigned received;
    unsigned sent;
    int threadNo;
    char threadName[16];
    char errorText[258];
};
