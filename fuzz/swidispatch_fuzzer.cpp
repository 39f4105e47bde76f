// A switching request of family 0x6C as the switching process receives it,
// on a standing connection. The input: byte 0 is the operation; byte 1 turns
// the switching trace on (bit 0) and adds a third party to the standing
// connection (bit 1); byte 2 makes the DSP manager's stand-in refuse the nth
// allocation or connection of the input (bits 0 to 6, 0 for none) and every
// one after it too (bit 7); the rest are the signal's bytes after its
// number, so that the connection id of a connection command is at bytes 15
// to 18 of the input. The process runs in the harness's process as in its
// own thread, with the endpoints of the program, beside a private kernel
// with the exchange played around it.
//
// Each input meets the same switch objects (two ISDN channels and an
// analog port, allocated before the first input) and one connection,
// "STND" (0x53544E44): ISDN channel 1 and the analog port two-way, and with
// bit 1 ISDN channel 2 added, a conference of three. The stand-in refuses
// only what the input itself asked for, never a release; it gives every
// grant a handle of its own and keeps those not yet given back. After an
// input the standing connection and the connection the input names are
// deleted, the objects it allocated are freed, after an analog service an
// analog object is allocated and freed on the port it names (which takes
// the endpoint the input started a detector or receiver on without a
// switch object out of the analog container, where the port takes switch
// objects), and the base objects are freed and allocated afresh, which
// also ends what was started on them (tones, receivers, recordings). What
// the input turned on elsewhere is turned off again: its T.38 observation,
// the music on hold of a node it created or destroyed, the tone rhythms it
// added. Then the switch objects, the H8M slots taken, the connection ids
// (as the switch monitor's dump lists them) and the DSP grants must be as
// before the first input, or the run stops. What is not taken back is
// bounded: the QIRT7 module's connects keep two grants per port reference,
// the music port keeps one, a port that takes no switch object keeps the
// endpoint an input left in the analog container and its grants (one
// endpoint per port reference), the connection-id counter wraps, and the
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
#include "CrSwiSwiObjContainerC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrWplAsynchFacadeC.h"
#include "DspDriverClientRecords.h"
#include "DspInterfaceRecords.h"
#include "DspSignals.h"
#include "OsLnhProcEnu.h"

#include "exchangesim.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <arpa/inet.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

const unsigned switchFamily = 0x6C00;
const unsigned failureAnswerSig = 0x6C25;
const uint8_t allocOp = 0x01, shareOp = 0x02, freeOp = 0x03, createTwoWayOp = 0x09, addOp = 0x0D, deleteOp = 0x0F,
              t38RegisterOp = 0x3E, t38DeregisterOp = 0x3F, satRegistrationOp = 0x40, qirt7ConnectOp = 0x41,
              musicPortOp = 0x43, addRhythmsOp = 0x4D, removeRhythmsOp = 0x4E;
const unsigned allocSize = 48, freeSize = 24, commandSize = 56, satRegistrationSize = 16;
const unsigned ownCountry = 55;
// A free is refused once the object is gone; a share adds one link per
// input, so a few frees always reach that.
const int freeRounds = 8;
const uint32_t standingId = 0x53544E44;
const uint8_t traceBit = 1, thirdPartyBit = 2, refuseRestBit = 0x80;
const size_t inputHead = 3;

// The switch monitor's dump of the connection ids, and the answer its
// stand-in gives the harness for it.
const uint32_t dumpConnIdsSig = 0x6E08, dumpSig = 0x6E0A, dumpTextAt = 28;
const uint32_t connIdsAnswerSig = 0x6CF0;
const char noConnIds[] = "no connection id's available";
const uint32_t warnToneQuery = 0xBD09, warnToneAnswer = 0xBD0A;
const uint32_t routeQuery = 0x3103, routeAnswer = 0x3104, routeAnswerSize = 404;
const unsigned dumpPatienceMs = 30000;

enum : uint16_t { isdnPort = 10, analogPort = 30 };
enum : uint8_t { isdnType = 3, analogType = 1 };

struct ObjectS {
    uint16_t portRef;
    uint32_t channel;
    uint8_t type;
};
const ObjectS baseObjects[] = {{isdnPort, 1, isdnType}, {isdnPort, 2, isdnType}, {analogPort, 0, analogType}};
const ObjectS& partyA = baseObjects[0];
const ObjectS& partyB = baseObjects[2];
const ObjectS& thirdParty = baseObjects[1];

ExchangeSimConfigS exchangeConfig()
{
    ExchangeSimConfigS config;
    config.keepReceived = false;
    config.switchMonitor = false;
    config.ports = {{isdnPort, {isdnType, 0}}, {analogPort, {analogType, 0}}};
    return config;
}

// The DSP manager's stand-in: its refusals, set for one input, and the
// grants it gave and was not yet given back, each under a handle of its own.
class DspStandInC {
public:
    struct GrantS {
        unsigned action;
        // Of the input that asked for it: its operation and the port it
        // names.
        uint8_t op;
        uint16_t portRef;
    };

    void arm(uint8_t op, uint16_t portRef, uint8_t refusal)
    {
        std::lock_guard<std::mutex> lock(myMutex);
        myOp = op;
        myPortRef = portRef;
        myRefuseAt = refusal & ~refuseRestBit;
        myRefuseRest = (refusal & refuseRestBit) != 0;
        myAsked = 0;
    }
    void disarm() { arm(0, 0, 0); }

    std::vector<uint8_t> serve(uint8_t const* signal, uint32_t size)
    {
        static std::set<unsigned> const allocations = {2,  4,  5,  7,  10, 15, 16, 17, 18, 22, 23, 24, 25, 28, 31, 35,
                                                       39, 49, 51, 52, 54, 56, 57, 59, 61, 63, 64, 66, 69, 71, 73};
        if (size < sizeof(DspInterfaceRequestRec)) return {};
        DspInterfaceRequestRec request;
        memcpy(&request, signal, sizeof request);
        DspInterfaceReplyRec reply{};
        reply.sigNo = DspInterfaceReplySig;
        reply.requestNumber = request.requestNumber;
        reply.resourceId = request.resourceId;
        reply.dspProcess = OsLnh_hdIntPrioMediumMsgProc;  // the driver's stand-in
        CrDspWaitingCallersC::ServingC serving(request.requestNumber, crSwiContProc_);
        if (!serving.callerWaits()) return {};
        std::lock_guard<std::mutex> lock(myMutex);
        CrDspResourceIdC* id = request.resourceId;
        if (request.action == CrDspActionDealloc) {
            if (id != nullptr) {
                myGrants.erase(id->getValue());
                id->setInvalid();
            }
        } else if (refuses()) {
            reply.result = 1;
        } else if (id != nullptr && allocations.count(request.action) != 0) {
            void* handle = freeHandle();
            id->setPlace(CrDspResourcePlaceS{0, 0xFFFF, static_cast<unsigned short>(myCursor), OsLnh_hdIntPrioMediumMsgProc,
                                             0x7000});
            id->setValue(handle);
            myGrants[handle] = GrantS{request.action, myOp, myPortRef};
        }
        serving.served(reply.result);
        std::vector<uint8_t> bytes(sizeof reply);
        memcpy(bytes.data(), &reply, sizeof reply);
        return bytes;
    }

    // A recorder's stop releases it, as the manager does before the driver
    // has stopped it.
    std::vector<uint8_t> stopRecorder(uint8_t const* signal, uint32_t size)
    {
        if (size < sizeof(DspWaveStopRec)) return {};
        DspWaveStopRec stop;
        memcpy(&stop, signal, sizeof stop);
        CrDspWaitingCallersC::ServingC serving(stop.requestNumber, crSwiContProc_);
        if (!serving.callerWaits()) return {};
        std::lock_guard<std::mutex> lock(myMutex);
        if (stop.resourceId != nullptr) {
            myGrants.erase(stop.resourceId->getValue());
            stop.resourceId->setInvalid();
        }
        serving.served(0);
        DspInterfaceReplyRec reply{};
        reply.sigNo = DspInterfaceReplySig;
        reply.requestNumber = stop.requestNumber;
        std::vector<uint8_t> bytes(sizeof reply);
        memcpy(bytes.data(), &reply, sizeof reply);
        return bytes;
    }

    std::vector<GrantS> grants() const
    {
        std::lock_guard<std::mutex> lock(myMutex);
        std::vector<GrantS> all;
        for (auto const& grant : myGrants) all.push_back(grant.second);
        return all;
    }

private:
    bool refuses()
    {
        ++myAsked;
        return myRefuseAt != 0 && (myAsked == myRefuseAt || (myRefuseRest && myAsked > myRefuseAt));
    }

    // A handle no grant holds: distinct addresses, as the manager's own.
    void* freeHandle()
    {
        for (;;) {
            myCursor = (myCursor + 1) % sizeof myHandles;
            if (myGrants.count(&myHandles[myCursor]) == 0) return &myHandles[myCursor];
        }
    }

    mutable std::mutex myMutex;
    uint8_t myOp = 0;
    uint16_t myPortRef = 0;
    unsigned myRefuseAt = 0;
    bool myRefuseRest = false;
    unsigned myAsked = 0;
    std::map<void*, GrantS> myGrants;
    char myHandles[4096] = {};
    unsigned myCursor = 0;
};

DspStandInC dsp;

// The switch monitor's stand-in answers the dump of the connection ids with
// whether there are any (1) or not (0).
std::vector<uint8_t> connIdsAnswer(uint8_t const* signal, uint32_t size)
{
    if (size <= dumpTextAt) return {};
    const std::string text(reinterpret_cast<char const*>(signal) + dumpTextAt,
                           strnlen(reinterpret_cast<char const*>(signal) + dumpTextAt, size - dumpTextAt));
    uint32_t any = 1;
    if (text == noConnIds)
        any = 0;
    else if (text.rfind("Brol-ID", 0) != 0)
        return {};
    std::vector<uint8_t> bytes(8);
    memcpy(bytes.data(), &connIdsAnswerSig, 4);
    memcpy(bytes.data() + 4, &any, 4);
    return bytes;
}

std::vector<TestPeerRuleS> switchMonitorRules()
{
    std::vector<TestPeerRuleS> rules;
    for (uint32_t sigNo = 0x6E01; sigNo <= 0x6E17; ++sigNo)
        rules.push_back({sigNo, sigNo == dumpSig ? connIdsAnswer : [](uint8_t const*, uint32_t) {
                             return std::vector<uint8_t>();
                         }});
    return rules;
}

// The route manager knows no route: a silent one would hold every input
// that names a route for the whole of the switching side's wait.
std::vector<uint8_t> noRoute(uint8_t const* signal, uint32_t size)
{
    if (size < 10) return {};
    std::vector<uint8_t> answer(routeAnswerSize);
    memcpy(answer.data(), &routeAnswer, 4);
    memcpy(answer.data() + 8, signal + 8, 2);  // the route id
    const uint32_t unknown = htonl(1);
    memcpy(answer.data() + 12, &unknown, 4);
    return answer;
}

struct WorldS {
    TestPeerServerC kernel;
    ExchangeSimC exchange{exchangeConfig()};
    TestPeerScriptC dspManager{
        "crDspManProc",
        {{DspInterfaceRequestSig, [](uint8_t const* s, uint32_t n) { return dsp.serve(s, n); }},
         {DspWaveRecorderStopSig, [](uint8_t const* s, uint32_t n) { return dsp.stopRecorder(s, n); }}}};
    TestPeerScriptC wavePlayer{"crWplWavePlayerProc", {}};
    TestPeerScriptC switchMonitor{"crMonSwitchProc", switchMonitorRules()};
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

void connectionCommand(uint8_t op, uint32_t id, ObjectS const* a = nullptr, ObjectS const* b = nullptr)
{
    SigRec* sig = signal(op, commandSize);
    putNet32(sig, 12, id);
    putNet32(sig, 16, id);
    if (a != nullptr) {
        putNet16(sig, 20, a->portRef);
        putNet32(sig, 24, a->channel);
    }
    if (b != nullptr) {
        putNet16(sig, 28, b->portRef);
        putNet32(sig, 32, b->channel);
    }
    handle(sig);
}

// The connection every input meets; the harness itself is at fault when
// the switching process refuses it.
void standUp(bool threeParties)
{
    refused();
    connectionCommand(createTwoWayOp, standingId, &partyA, &partyB);
    if (threeParties) connectionCommand(addOp, standingId, &thirdParty);
    if (refused()) std::abort();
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

// The ports on which no switch object can be allocated: an endpoint an
// input left in the analog container there stays, with what it holds.
std::set<uint16_t> unknownPorts;

bool isConnectionCommand(uint8_t op) { return (op >= 0x06 && op <= 0x17) || (op >= 0x1A && op <= 0x1D); }

// The requests served by the port's endpoint in the analog container when
// the port has no switch object.
bool isAnalogService(uint8_t op)
{
    static std::set<uint8_t> const services = {0x1E, 0x1F, 0x20, 0x21, 0x22, 0x2F, 0x30, 0x32, 0x35, 0x36, 0x3A, 0x45};
    return services.count(op) != 0;
}

// Undoes what one input did (see the head of the file).
void restore(uint8_t op, uint8_t const* bytes, size_t size)
{
    auto holds = [&](unsigned end) { return size >= end; };
    connectionCommand(deleteOp, standingId);
    if (isConnectionCommand(op) && holds(20)) connectionCommand(deleteOp, net32(bytes, 16));
    if ((op == allocOp || op == shareOp) && holds(20))
        release(net16(bytes, 10), op == allocOp ? net32(bytes, 16) : net32(bytes, 12));
    if (isAnalogService(op) && holds(12)) {
        const ObjectS swept{net16(bytes, 10), 0, analogType};
        if (swept.portRef != analogPort) {
            refused();
            allocate(swept);
            if (refused())
                unknownPorts.insert(swept.portRef);
            else
                release(swept.portRef, swept.channel);
        }
    }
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

// Whether the switching process holds any connection id: the monitor's
// stand-in reads its dump.
bool holdsConnectionIds()
{
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(32, dumpConnIdsSig));
    if (sig == nullptr) std::abort();
    handle(sig);
    SigRec* answer = OsLibDeviceSynchFacadeC::receiveSigTmo(dumpPatienceMs, connIdsAnswerSig);
    if (answer == nullptr) std::abort();
    uint32_t any = 0;
    memcpy(&any, reinterpret_cast<uint8_t*>(answer) + 4, sizeof any);
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return any != 0;
}

// What an input must leave as it found it.
struct HeldS {
    size_t objects;
    unsigned slots;
    size_t grants;
    bool connectionIds;
    bool operator!=(HeldS const& other) const
    {
        return objects != other.objects || slots != other.slots || grants != other.grants ||
               connectionIds != other.connectionIds;
    }
};

// The grants but the bounded leftovers (see the head of the file); more
// than one of the music port is not bounded.
size_t grantsHeld()
{
    size_t held = 0, musicPort = 0;
    for (DspStandInC::GrantS const& grant : dsp.grants()) {
        if (grant.op == qirt7ConnectOp && grant.action == CrDspActionAllocQIRT7SimpleConnect) continue;
        if (isAnalogService(grant.op) && unknownPorts.count(grant.portRef) != 0) continue;
        if (grant.op == musicPortOp && grant.action == CrDspActionAllocSimpleConnect && musicPort++ == 0) continue;
        ++held;
    }
    return held;
}

HeldS held()
{
    return {CrSwiSwiObjContainerC::getInstance().count(), crConH8mTimeSlotAdminP.load()->getCurrentTSAllocation(),
            grantsHeld(), holdsConnectionIds()};
}

WorldS& world()
{
    static WorldS* const made = [] {
        fuzzRoot();
        auto* w = new WorldS;
        if (!w->kernel.start()) std::abort();
        w->exchange.addRules("mrNwkManProc", {{routeQuery, noRoute}});
        // The conference warning tone, which the system database gives.
        w->exchange.addRules("smSysServerProc", {{warnToneQuery, [](uint8_t const*, uint32_t) {
                                                      return testpeers__bytes(warnToneAnswer, {0, 0, 0, 0, 1, 0, 0, 0});
                                                  }}});
        w->dspManager.keepNothing();
        w->wavePlayer.keepNothing();
        w->switchMonitor.keepNothing();
        w->dspDriver.keepNothing();
        if (!w->exchange.start() || !w->dspManager.start() || !w->wavePlayer.start() || !w->switchMonitor.start() ||
            !w->dspDriver.start())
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
    static HeldS const before = held();
    if (size < inputHead) return 0;
    const uint8_t op = data[0];
    standUp((data[1] & thirdPartyBit) != 0);
    CrSwiMgrC::setTracing((data[1] & traceBit) != 0);
    // The signal: its number, then the input's bytes.
    const size_t sigSize = 4 + (size - inputHead);
    SigRec* sig = signal(op, static_cast<unsigned>(sigSize));
    if (size > inputHead) memcpy(reinterpret_cast<uint8_t*>(sig) + 4, data + inputHead, size - inputHead);
    std::vector<uint8_t> const bytes(reinterpret_cast<uint8_t*>(sig), reinterpret_cast<uint8_t*>(sig) + sigSize);
    dsp.arm(op, bytes.size() >= 12 ? net16(bytes.data(), 10) : 0, data[2]);
    handle(sig);
    dsp.disarm();
    CrSwiMgrC::setTracing(false);
    CrMonSwiMonAsynchFacadeC::ackTraceSig();  // as the switch monitor acknowledges
    restore(op, bytes.data(), bytes.size());
    fuzzDrainOwnQueue();  // answers, time-outs and tone timers of the input
    HeldS const after = held();
    if (after != before) {  // the input left something behind
        fprintf(stderr, "swidispatch: left behind: switch objects %zu of %zu, H8M slots %u of %u, DSP grants %zu of %zu, "
                        "connection ids %d of %d\n",
                after.objects, before.objects, after.slots, before.slots, after.grants, before.grants,
                int(after.connectionIds), int(before.connectionIds));
        for (DspStandInC::GrantS const& grant : dsp.grants())
            fprintf(stderr, "swidispatch: DSP grant: action %u of operation 0x%02X\n", grant.action, grant.op);
        std::abort();
    }
    return 0;
}
