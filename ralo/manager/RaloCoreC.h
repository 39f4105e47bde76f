#pragma once
// Which relay worker receives on which endpoint socket: per selected CPU
// core up to five workers pinned to it, each with up to 28 receive units
// (one per worker slot). Lives on the manager thread only.

#include "RaloCtrlMainC.h"
#include "RaloCtrlWThrCmdS.h"
#include "RaloObjIdC.h"

#include <cstdint>

class RaloCtrlWManC;
class RaloCoreThreadDataC;

constexpr unsigned RALOENVINC_NO_OF_CORE_MAX = 4;
constexpr unsigned RALOENVINC_NO_THREADS_PER_CORE = 5;

enum RaloCoreSockUseStateE {
    RALOCORESOCKUSESTATE_FREE = 1,
    RALOCORESOCKUSESTATE_RECV = 2,
    RALOCORESOCKUSESTATE_RECVSTOPWAIT = 4,
    RALOCORESOCKUSESTATE_IDLE = 5,
    RALOCORESOCKUSESTATE_RECVENDWAIT = 6,
};

// Seconds in the counter rings.
constexpr unsigned RaloCoreRingSeconds = 20;

class RaloCoreSockUseC : public RaloObjIdC {
public:
    RaloCoreSockUseC(RaloCoreThreadDataC* owner, unsigned index);

    void useSocketRecvStart(RaloCtrlCmdThr1SocketRecvStartS* record);
    void useSocketRecvStop(unsigned udpObjectId);
    // True when the worker's answer is awaited; false when the unit is
    // free at once.
    bool useSocketRecvEnds(unsigned udpObjectId);
    void useSocketRecvStopped();
    void sendNatHoleShootingCmd(unsigned counter);
    void sendEndPointTestDataCmd(void* data);
    void useSocketCounterReset(unsigned counter);
    void setTimingRecvSend(unsigned counter, const RaloCtrlCmdThr3CounterDataS& entry);
    void setCounterSend(unsigned counter, const RaloCtrlCmdThr3CounterDataS& entry);

    void take(std::uint32_t portRef, std::uint32_t channel);
    bool isFree() const { return freeFlag != 0; }
    RaloCoreSockUseStateE getState() const { return state; }
    unsigned getIndex() const { return index; }
    RaloCoreThreadDataC* getOwner() const { return owner; }
    std::uint32_t getPortRef() const { return portRef; }
    std::uint32_t getChannel() const { return channel; }

private:
    int send(RaloCtrlCmdS* record);

    std::uint32_t portRef;
    std::uint32_t channel;
    RaloCoreThreadDataC* owner;
    unsigned index;
    unsigned char freeFlag;
    RaloCoreSockUseStateE state;
    int silentSeconds;
    int natPeriod;
    std::uint32_t received[RaloCoreRingSeconds];
    std::uint32_t sent[RaloCoreRingSeconds];
    std::uint32_t outgoing[RaloCoreRingSeconds];
    std::uint32_t receivedSum;
    std::uint32_t sentSum;
};

class RaloCoreThreadDataC : public RaloObjIdC {
public:
    RaloCoreThreadDataC(RaloCtrlWManC* manager, unsigned mask, unsigned units);
    ~RaloCoreThreadDataC() override;

    RaloCoreSockUseC* findFreeSocketDataUnit();
    void heartBeat(unsigned counter, bool shuttingDown);
    RaloCtrlSockC* findCtrlSock(int descriptor);
    // True when the worker was the one on that control socket; it is then
    // let go (see RaloCoreC::workerGone).
    bool workerGone(int descriptor);

    RaloCtrlMainC* getWorker() const { return worker; }
    unsigned getUnitCount() const { return coreSocketDataMax; }
    RaloCoreSockUseC* getUnit(unsigned i) const { return units[i]; }
    std::uint32_t getReceived() const { return receivedSum; }
    std::uint32_t getSent() const { return sentSum; }
    // The units keep the thread's sums in step with their rings.
    void addCounts(std::int64_t receivedDelta, std::int64_t sentDelta);

private:
    RaloCtrlMainC* worker;
    RaloCtrlWManC* manager;
    unsigned affinityMask;
    unsigned coreSocketDataMax;
    RaloCoreSockUseC* units[RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD];
    std::uint32_t receivedSum;
    std::uint32_t sentSum;
    bool shutDownSent;
};

struct COREPERFDATA {
    std::uint32_t rank;
    std::uint32_t load;
    std::uint32_t received;
    std::uint32_t sent;
};

class RaloCoreDataC : public RaloObjIdC {
public:
    RaloCoreDataC(RaloCtrlWManC* manager, unsigned coreNumber, unsigned mask, unsigned streams);
    ~RaloCoreDataC() override;

    RaloCoreSockUseC* findFreeSocketDataUnit();
    void heartBeat(unsigned counter, bool shuttingDown);
    RaloCtrlSockC* findCtrlSock(int descriptor);
    bool workerGone(int descriptor);

    unsigned getCoreNumber() const { return coreNumber; }
    unsigned getThreadCount() const { return coreThreadDataMax; }
    RaloCoreThreadDataC* getThread(unsigned i) const { return threads[i]; }
    COREPERFDATA& perf() { return perfData; }

private:
    unsigned coreNumber;
    COREPERFDATA perfData;
    unsigned coreThreadDataMax;
    RaloCoreThreadDataC* threads[RALOENVINC_NO_THREADS_PER_CORE];
};

class RaloCoreC : public RaloObjIdC {
public:
    static constexpr std::uint32_t shutDownMarkerSet = 0xDEAD0001u;
    static constexpr std::uint32_t loadPerTake = 15000;
    static constexpr std::uint32_t loadPerPacket = 300;

    RaloCoreC();
    ~RaloCoreC() override;

    void init(RaloCtrlWManC* manager, unsigned iniAffinityMask, int maxSupportedStreams);
    RaloCoreSockUseC* findFreeSocketDataUnit();
    void heartBeat(unsigned counter);
    void scoring();
    RaloCtrlSockC* findCtrlSock(int descriptor);
    // The manager reads the worker on this control socket no more (its
    // loop has ended, or the descriptor cannot be watched): the manager's
    // end of the pair is closed, and the thread takes no new stream and
    // gets no heartbeat records, as one whose worker never started.
    void workerGone(int descriptor);
    void shutDown(int flag);

    unsigned getCoreCount() const { return coreDataMax; }
    RaloCoreDataC* getCore(unsigned i) const { return cores[i]; }
    std::uint32_t getHighestRank() const { return highestRank; }
    // Carried to the workers in every start and stop record.
    static std::uint32_t getShutDownMarker();

private:
    std::uint32_t highestRank;
    unsigned coreDataMax;
    RaloCoreDataC* cores[RALOENVINC_NO_OF_CORE_MAX];
};
