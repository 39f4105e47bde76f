// A switching request of family 0x6C as the switching process receives it:
// the first byte is the operation, the second turns the switching trace on
// (bit 0), the rest are the signal's bytes after its number. The process
// runs in the harness's process as in its own thread, with the endpoints of
// the program, beside a private kernel with the exchange played around it;
// the DSP manager's stand-in grants every request and keeps nothing.
//
// Each input meets the same switch objects (two ISDN channels and an
// analog port, allocated before the first input) and no connection: after
// an input the connection it names is deleted, the objects it allocated are
// freed, and the base objects are freed and allocated afresh, which also
// ends what was started on them (tones, receivers, recordings). What the
// input turned on elsewhere is turned off again: its T.38 observation, the
// music on hold of a node it created or destroyed, the tone rhythms it
// added. What is not taken back is bounded: the analog container keeps the
// endpoint of a port that an input started a detector or receiver on
// without a switch object (one per port reference, at most 65536), so do
// the QIRT7 module's connects, the connection-id counter wraps, and the
// music-on-hold settings and tone rhythms that an input set or removed are
// replaced, not added to.
#include "FuzzLayerProcess.h"
#include "FuzzRoot.h"

#include "CrConMgrStateMachineC.h"
#include "CrDspInterfaceC.h"
#include "CrDspWaitingCallers.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiContProcC.h"
#include "CrSwiContProcId.h"
#include "CrSwiMgrC.h"
#include "CrWplAsynchFacadeC.h"
#include "DspInterfaceRecords.h"
#include "DspSignals.h"
#include "OsLnhProcEnu.h"

#include "exchangesim.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <arpa/inet.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

const unsigned switchFamily = 0x6C00;
const unsigned failureAnswerSig = 0x6C25;
const uint8_t allocOp = 0x01, shareOp = 0x02, freeOp = 0x03, deleteOp = 0x0F, t38RegisterOp = 0x3E,
              t38DeregisterOp = 0x3F, satRegistrationOp = 0x40, addRhythmsOp = 0x4D, removeRhythmsOp = 0x4E;
const unsigned allocSize = 48, freeSize = 24, commandSize = 56, satRegistrationSize = 16;
const unsigned ownCountry = 55;
// A free is refused once the object is gone; a share adds one link per
// input, so a few frees always reach that.
const int freeRounds = 8;

enum : uint16_t { isdnPort = 10, analogPort = 30 };
enum : uint8_t { isdnType = 3, analogType = 1 };

struct ObjectS {
    uint16_t portRef;
    uint32_t channel;
    uint8_t type;
};
const ObjectS baseObjects[] = {{isdnPort, 1, isdnType}, {isdnPort, 2, isdnType}, {analogPort, 0, analogType}};

ExchangeSimConfigS exchangeConfig()
{
    ExchangeSimConfigS config;
    config.keepReceived = false;
    config.ports = {{isdnPort, {isdnType, 0}}, {analogPort, {analogType, 0}}};
    return config;
}

// The DSP manager's answer to an interface request, as the real one gives
// it while the caller waits: allocations get an id of their own.
std::vector<uint8_t> grant(uint8_t const* signal, uint32_t size)
{
    static char fakeResources[64];
    static unsigned next = 0;
    static std::set<unsigned> const allocations = {2,  4,  5,  7,  10, 15, 16, 17, 18, 22, 23, 24, 25, 28, 31, 35,
                                                   39, 49, 51, 52, 54, 56, 57, 59, 61, 63, 64, 66, 69, 71, 73};
    if (size < sizeof(DspInterfaceRequestRec)) return {};
    DspInterfaceRequestRec request;
    memcpy(&request, signal, sizeof request);
    DspInterfaceReplyRec reply{};
    reply.sigNo = DspInterfaceReplySig;
    reply.requestNumber = request.requestNumber;
    reply.resourceId = request.resourceId;
    CrDspWaitingCallersC::ServingC serving(request.requestNumber, crSwiContProc_);
    if (!serving.callerWaits()) return {};
    if (request.resourceId != nullptr) {
        if (request.action == CrDspActionDealloc)
            request.resourceId->setInvalid();
        else if (allocations.count(request.action) != 0) {
            const unsigned short channel = static_cast<unsigned short>(next++ % sizeof fakeResources);
            request.resourceId->setPlace(CrDspResourcePlaceS{0, 0xFFFF, channel, OsLnh_hdIntPrioMediumMsgProc, 0x7000});
            request.resourceId->setValue(&fakeResources[channel]);
        }
    }
    serving.served(0);
    std::vector<uint8_t> bytes(sizeof reply);
    memcpy(bytes.data(), &reply, sizeof reply);
    return bytes;
}

struct WorldS {
    TestPeerServerC kernel;
    ExchangeSimC exchange{exchangeConfig()};
    TestPeerScriptC dspManager{"crDspManProc", {{DspInterfaceRequestSig, grant}}};
    TestPeerScriptC wavePlayer{"crWplWavePlayerProc", {}};
    // The DSP driver, which the FSK and recorder clients address directly.
    TestPeerScriptC dspDriver{"hdIntPrioMediumMsgProc", {}};
};

// Made once and never destroyed, as in the program; it outlives the peers.
CrSwiContProcC* process = nullptr;

void putNet16(SigRec* sig, unsigned at, uint16_t value)
{
    value = htons(value);
    memcpy(reinterpret_cast<uint8_t*>(sig) + at, &value, sizeof value);
}

void putNet32(SigRec* sig, unsigned at, uint32_t value)
{
    value = htonl(value);
    memcpy(reinterpret_cast<uint8_t*>(sig) + at, &value, sizeof value);
}

uint16_t net16(uint8_t const* bytes, unsigned at)
{
    uint16_t value;
    memcpy(&value, bytes + at, sizeof value);
    return ntohs(value);
}

uint32_t net32(uint8_t const* bytes, unsigned at)
{
    uint32_t value;
    memcpy(&value, bytes + at, sizeof value);
    return ntohl(value);
}

SigRec* signal(uint8_t op, unsigned size)
{
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(size, switchFamily | op));
    if (sig == nullptr) std::abort();
    return sig;
}

// As the main loop hands a signal to the process, and frees what the
// handler left; answers to the harness go with the next drain.
void handle(SigRec* sig)
{
    process->handleSig(sig);
    if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
}

void allocate(ObjectS const& object)
{
    SigRec* sig = signal(allocOp, allocSize);
    putNet16(sig, 10, object.portRef);
    reinterpret_cast<uint8_t*>(sig)[12] = object.type;
    putNet32(sig, 16, object.channel);
    putNet32(sig, 24, ownCountry);
    handle(sig);
}

// The failure answer that came back to the harness, the requests' sender.
bool refused()
{
    bool any = false;
    while (SigRec* answer = OsLibDeviceSynchFacadeC::receiveSigIf(failureAnswerSig)) {
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
        any = true;
    }
    return any;
}

// Frees until the switching process refuses.
void release(uint16_t portRef, uint32_t channel)
{
    refused();
    for (int round = 0; round < freeRounds; ++round) {
        SigRec* sig = signal(freeOp, freeSize);
        putNet16(sig, 10, portRef);
        putNet32(sig, 12, channel);
        handle(sig);
        if (refused()) return;
    }
}

void deleteConnection(uint32_t id)
{
    SigRec* sig = signal(deleteOp, commandSize);
    putNet32(sig, 16, id);
    handle(sig);
}

// Music on hold of a node as the start-up left it: the nodes the program
// started with have it, others not.
void restoreMusicOnHold(uint16_t node)
{
    auto registration = [&](uint32_t type) {
        SigRec* sig = signal(satRegistrationOp, satRegistrationSize);
        putNet32(sig, 8, type);
        putNet16(sig, 12, node);
        handle(sig);
    };
    registration(2);  // destroy
    if (node != 0 && node != static_cast<uint16_t>(CrSwiAsynchProxyC::getLocalNodeId())) return;
    registration(0);  // create
    registration(1);  // initialise
}

bool isConnectionCommand(uint8_t op) { return (op >= 0x06 && op <= 0x17) || (op >= 0x1A && op <= 0x1D); }

// Undoes what one input did (see the head of the file).
void restore(uint8_t op, uint8_t const* bytes, size_t size)
{
    auto holds = [&](unsigned end) { return size >= end; };
    if (isConnectionCommand(op) && holds(20)) deleteConnection(net32(bytes, 16));
    if ((op == allocOp || op == shareOp) && holds(20))
        release(net16(bytes, 10), op == allocOp ? net32(bytes, 16) : net32(bytes, 12));
    if (op == t38RegisterOp) handle(signal(t38DeregisterOp, 8));
    if (op == satRegistrationOp && holds(14)) restoreMusicOnHold(net16(bytes, 12));
    if (op == addRhythmsOp) {
        SigRec* sig = signal(removeRhythmsOp, static_cast<unsigned>(size));
        memcpy(reinterpret_cast<uint8_t*>(sig) + 4, bytes + 4, size - 4);
        handle(sig);
    }
    for (ObjectS const& object : baseObjects) {
        release(object.portRef, object.channel);
        allocate(object);
    }
}

WorldS& world()
{
    static WorldS* const made = [] {
        fuzzRoot();
        auto* w = new WorldS;
        if (!w->kernel.start()) std::abort();
        w->dspManager.keepNothing();
        w->wavePlayer.keepNothing();
        w->dspDriver.keepNothing();
        if (!w->exchange.start() || !w->dspManager.start() || !w->wavePlayer.start() || !w->dspDriver.start())
            std::abort();
        fuzzBecomeLayerMain("crSwiContProc");
        crSwiContProc_ = OsLibDeviceSynchFacadeC::getCurrentPid();
        crDspManProc_ = OsLibDeviceSynchFacadeC::huntWithTmo("crDspManProc", 5000);
        crWplWavePlayerProc_ = OsLibDeviceSynchFacadeC::huntWithTmo("crWplWavePlayerProc", 5000);
        if (crDspManProc_ == 0 || crWplWavePlayerProc_ == 0) std::abort();
        // As brol's thread table does before its threads run.
        CrSwiAsynchProxyC::provideDspDetectorParams();
        CrConMgrStateMachineC::install();
        process = new CrSwiContProcC;
        process->prelude();
        for (ObjectS const& object : baseObjects) allocate(object);
        fuzzDrainOwnQueue();
        std::atexit([] { delete &world(); });
        return w;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    world();
    if (size < 2) return 0;
    const uint8_t op = data[0];
    CrSwiMgrC::setTracing((data[1] & 1) != 0);
    // The signal: its number, then the input's bytes.
    const size_t sigSize = 4 + (size - 2);
    SigRec* sig = signal(op, static_cast<unsigned>(sigSize));
    if (size > 2) memcpy(reinterpret_cast<uint8_t*>(sig) + 4, data + 2, size - 2);
    std::vector<uint8_t> const bytes(reinterpret_cast<uint8_t*>(sig), reinterpret_cast<uint8_t*>(sig) + sigSize);
    handle(sig);
    CrSwiMgrC::setTracing(false);
    CrMonSwiMonAsynchFacadeC::ackTraceSig();  // as the switch monitor acknowledges
    restore(op, bytes.data(), bytes.size());
    fuzzDrainOwnQueue();  // answers, time-outs and tone timers of the input
    return 0;
}
