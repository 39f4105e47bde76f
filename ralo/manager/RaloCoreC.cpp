#include "RaloCoreC.h"

#include "RaloCtrlWManC.h"
#include "RaloEnvC.h"

#include <atomic>

namespace {

std::atomic<std::uint32_t> shutDownMarker{0};

unsigned roundUpDivide(unsigned value, unsigned by) { return by == 0 ? 0 : (value + by - 1) / by; }

unsigned bitCount(unsigned mask) { return static_cast<unsigned>(__builtin_popcount(mask)); }

}  // namespace

std::uint32_t RaloCoreC::getShutDownMarker() { return shutDownMarker.load(); }

RaloCoreC::RaloCoreC() : highestRank(0), coreDataMax(0), cores{} { setNewFL(__FILE__, __LINE__, "RaloCoreC"); }

RaloCoreC::~RaloCoreC() {
    for (unsigned i = 0; i < coreDataMax; ++i) delete cores[i];
}

void RaloCoreC::init(RaloCtrlWManC* manager, unsigned iniAffinityMask, int maxSupportedStreams) {
    const unsigned processMask = RaloEnvC::getProcessAffinityMask();
    const unsigned common = processMask & iniAffinityMask;
    coreDataMax = bitCount(common);
    if (coreDataMax > RALOENVINC_NO_OF_CORE_MAX) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "increase value of define RALOENVINC_NO_OF_CORE_MAX needs=%i",
                        static_cast<int>(coreDataMax));
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "set this->coreDataMax = %i", static_cast<int>(RALOENVINC_NO_OF_CORE_MAX));
        coreDataMax = RALOENVINC_NO_OF_CORE_MAX;
    }
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr,
                    coreDataMax == 1 ? "support for %i core.   processsAffinityMask=0x%08X  iniFileAffinityMask=0x%08X  "
                                     : "support for %i cores.  processsAffinityMask=0x%08X  iniFileAffinityMask=0x%08X  ",
                    static_cast<int>(coreDataMax), processMask, iniAffinityMask);
    if (coreDataMax == 0) {
        // Every command is still answered as done: nothing else would show.
        char cpus[64];
        RaloEnvC::getProcessCpuSet(cpus, sizeof cpus);
        RaloEnvC::traceErrorToStdErr(__FILE__, __LINE__,
                                     "no core for relay workers with the process's CPU set %s "
                                     "(processsAffinityMask=0x%08X iniFileAffinityMask=0x%08X): no media will be relayed",
                                     cpus, processMask, iniAffinityMask);
    }
    const unsigned streams = roundUpDivide(maxSupportedStreams > 0 ? static_cast<unsigned>(maxSupportedStreams) : 0, coreDataMax);
    unsigned made = 0;
    for (unsigned bit = 0; bit < 32 && made < coreDataMax; ++bit) {
        if ((common & (1u << bit)) == 0) continue;
        cores[made++] = new RaloCoreDataC(manager, bit + 1, 1u << bit, streams);
    }
    manager->clrCtrlSocket(0);
}

RaloCoreSockUseC* RaloCoreC::findFreeSocketDataUnit() {
    if (shutDownMarker.load() != 0) return nullptr;
    for (std::uint32_t level = 0; level <= highestRank; ++level) {
        for (unsigned i = 0; i < coreDataMax; ++i) {
            if (cores[i]->perf().rank != level) continue;
            if (RaloCoreSockUseC* unit = cores[i]->findFreeSocketDataUnit()) {
                cores[i]->perf().load += loadPerTake;
                scoring();
                return unit;
            }
        }
    }
    return nullptr;
}

void RaloCoreC::scoring() {
    highestRank = 0;
    for (unsigned i = 0; i < coreDataMax; ++i) {
        for (unsigned j = i + 1; j < coreDataMax; ++j) {
            COREPERFDATA& a = cores[i]->perf();
            COREPERFDATA& b = cores[j]->perf();
            COREPERFDATA& higher = a.load >= b.load ? a : b;
            ++higher.rank;
            if (higher.rank > highestRank) highestRank = higher.rank;
        }
    }
}

void RaloCoreC::heartBeat(unsigned counter) {
    const bool shuttingDown = shutDownMarker.load() != 0;
    for (unsigned i = 0; i < coreDataMax; ++i) cores[i]->heartBeat(counter, shuttingDown);
    scoring();
}

RaloCtrlSockC* RaloCoreC::findCtrlSock(int descriptor) {
    for (unsigned i = 0; i < coreDataMax; ++i) {
        if (RaloCtrlSockC* found = cores[i]->findCtrlSock(descriptor)) return found;
    }
    return nullptr;
}

void RaloCoreC::workerGone(int descriptor) {
    for (unsigned i = 0; i < coreDataMax; ++i) {
        if (cores[i]->workerGone(descriptor)) return;
    }
}

void RaloCoreC::shutDown(int flag) {
    if (flag == 0) shutDownMarker.store(shutDownMarkerSet);
}

RaloCoreDataC::RaloCoreDataC(RaloCtrlWManC* manager, unsigned number, unsigned mask, unsigned streams)
    : coreNumber(number), perfData{}, coreThreadDataMax(0), threads{} {
    setNewFL(__FILE__, __LINE__, "RaloCoreDataC");
    coreThreadDataMax = roundUpDivide(streams, RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD);
    if (coreThreadDataMax > RALOENVINC_NO_THREADS_PER_CORE) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "increase value of define RALOENVINC_NO_THREADS_PER_CORE needs=%i",
                        static_cast<int>(coreThreadDataMax));
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceTr, "set this->coreThreadDataMax = %i",
                        static_cast<int>(RALOENVINC_NO_THREADS_PER_CORE));
        coreThreadDataMax = RALOENVINC_NO_THREADS_PER_CORE;
    }
    const unsigned units = roundUpDivide(streams, coreThreadDataMax);
    for (unsigned i = 0; i < coreThreadDataMax; ++i) threads[i] = new RaloCoreThreadDataC(manager, mask, units);
}

RaloCoreDataC::~RaloCoreDataC() {
    for (unsigned i = 0; i < coreThreadDataMax; ++i) delete threads[i];
}

RaloCoreSockUseC* RaloCoreDataC::findFreeSocketDataUnit() {
    for (unsigned i = 0; i < coreThreadDataMax; ++i) {
        if (RaloCoreSockUseC* unit = threads[i]->findFreeSocketDataUnit()) return unit;
    }
    return nullptr;
}

void RaloCoreDataC::heartBeat(unsigned counter, bool shuttingDown) {
    perfData = COREPERFDATA{};
    for (unsigned i = 0; i < coreThreadDataMax; ++i) {
        threads[i]->heartBeat(counter, shuttingDown);
        perfData.received += threads[i]->getReceived();
        perfData.sent += threads[i]->getSent();
    }
    perfData.load = RaloCoreC::loadPerPacket * perfData.received + RaloCoreC::loadPerPacket * perfData.sent;
}

RaloCtrlSockC* RaloCoreDataC::findCtrlSock(int descriptor) {
    for (unsigned i = 0; i < coreThreadDataMax; ++i) {
        if (RaloCtrlSockC* found = threads[i]->findCtrlSock(descriptor)) return found;
    }
    return nullptr;
}

bool RaloCoreDataC::workerGone(int descriptor) {
    for (unsigned i = 0; i < coreThreadDataMax; ++i) {
        if (threads[i]->workerGone(descriptor)) return true;
    }
    return false;
}

RaloCoreThreadDataC::RaloCoreThreadDataC(RaloCtrlWManC* managerOf, unsigned mask, unsigned unitCount)
    : worker(nullptr), manager(managerOf), affinityMask(mask), coreSocketDataMax(unitCount), units{}, receivedSum(0),
      sentSum(0), shutDownSent(false) {
    setNewFL(__FILE__, __LINE__, "RaloCoreThreadDataC");
    if (coreSocketDataMax > RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "this shall not be happended!!! this->coreSocketDataMax=%i",
                        static_cast<int>(coreSocketDataMax));
        coreSocketDataMax = RALOENVINC_NO_OF_RECV_SOCKETS_PER_THREAD;
    }
    for (unsigned i = 0; i < coreSocketDataMax; ++i) units[i] = new RaloCoreSockUseC(this, i);
    auto* loop = new RaloCtrlMainC(RaloCtrlMainTypeRelayWorker);
    if (loop->getInitResult() != 0) {
        delete loop;
        return;
    }
    loop->setThreadStartFunc(RaloEnvC::getFuncPtr());
    if (loop->RaloCtrlMainThreadOpen() != 0) {
        delete loop;
        return;
    }
    worker = loop;
    manager->setCtrlSocket(worker->getCtrlSock().getSocket());
    RaloCtrlCmdThr1SetAffinityS affinity{{sizeof affinity, RaloCtrlCmdThr1SetAffinity}, affinityMask, coreSocketDataMax};
    RaloCtrlCmdS* head = &affinity.head;
    if (worker->SendCmd(&head) != 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "Can't send RaloCtrlCmdThr1SetAffinity");
    }
}

RaloCoreThreadDataC::~RaloCoreThreadDataC() {
    for (unsigned i = 0; i < coreSocketDataMax; ++i) delete units[i];
}

RaloCoreSockUseC* RaloCoreThreadDataC::findFreeSocketDataUnit() {
    if (worker == nullptr) return nullptr;
    for (unsigned i = 0; i < coreSocketDataMax; ++i) {
        if (units[i]->isFree()) return units[i];
    }
    return nullptr;
}

void RaloCoreThreadDataC::addCounts(std::int64_t receivedDelta, std::int64_t sentDelta) {
    receivedSum = static_cast<std::uint32_t>(receivedSum + receivedDelta);
    sentSum = static_cast<std::uint32_t>(sentSum + sentDelta);
}

void RaloCoreThreadDataC::heartBeat(unsigned counter, bool shuttingDown) {
    bool anyTaken = false;
    for (unsigned i = 0; i < coreSocketDataMax; ++i) {
        units[i]->useSocketCounterReset(counter);
        anyTaken = anyTaken || !units[i]->isFree();
    }
    if (worker == nullptr) return;
    // Once is enough: the worker's loop ends on it.
    if (shuttingDown && !anyTaken && !shutDownSent) {
        shutDownSent = true;
        worker->CtrlSendCmdShort(RaloCtrlCmdThr1ShutDown);
        return;
    }
    if (shutDownSent) return;
    RaloCtrlCmdThr1CounterRequestS request{{sizeof request, RaloCtrlCmdThr1CounterRequest}, 0, counter,
                                           RaloCoreRingSeconds, receivedSum, sentSum};
    RaloCtrlCmdS* head = &request.head;
    worker->SendCmd(&head);
}

RaloCtrlSockC* RaloCoreThreadDataC::findCtrlSock(int descriptor) {
    if (worker == nullptr || worker->getCtrlSock().getSocket() != descriptor) return nullptr;
    return &worker->getCtrlSock();
}

bool RaloCoreThreadDataC::workerGone(int descriptor) {
    if (worker == nullptr || worker->getCtrlSock().getSocket() != descriptor) return false;
    // After "ShutDown" its end is expected.
    if (!shutDownSent) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "worker %s gone: it takes no new stream", worker->getThreadName());
    }
    delete worker;
    worker = nullptr;
    return true;
}
