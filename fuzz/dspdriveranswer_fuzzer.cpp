// What the DSP driver sends the DSP manager: a registration (0x4702) or a
// reply or event (0x4704), its bytes after the number fuzzed. The manager
// runs in the harness's process as in its own thread, beside a private
// kernel with the board's DSP side played around it; its one DSP on the
// baseplate is registered, its tone bank placed, a detector of each kind
// whose events go to an owner process connected, and every command
// acknowledged before the first input.
//
// Each input meets the DSP's queue busy: the harness gives it one command
// in flight and a few behind it (the input says how many), the tone bank's
// set-up, which the DSP side acknowledges and which changes nothing else.
// The driver acknowledges each command at once, but the manager, whose
// thread is the harness's, takes those acknowledgements only after the
// input, so that a fuzzed acknowledgement may meet the command in flight
// (the input may ask for its token) and release the queue. Then the
// acknowledgements waiting in the queue answer what is left, with no input
// waiting for the response limit, and a registration is followed by the
// DSP's own registration again and the detectors' connects. A stall (a
// loaded machine) can let the manager's response time run out, also just
// after the acknowledgement came: the manager resets the DSP and the
// driver registers it again; that registration is served at once and the
// detectors are connected anew. Each input must end in the state it met
// (no command in flight or queued, the DSP's resources enabled, as many
// of each kind and as many in use), or the run stops. What
// still grows is bounded: the count of resources created (a 32-bit counter
// per kind), the resource ids (16 bits, they wrap) and the DSP's retired
// resources (one generation, deleted at the next registration). The
// hardware side's announcement of a DSP (0x4701) is left out: a DSP added
// stays in the manager's list for good.
#include "FuzzLayerProcess.h"
#include "FuzzRoot.h"

#include "CrDspConInfo.h"
#include "CrDspDataC.h"
#include "CrDspManProcC.h"
#include "DspSignals.h"

#include "dspdriverpeer.h"
#include "exchangesim.h"
#include "testpeersprocess.h"
#include "testpeersserver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

const uint64_t dspHandle = 0x7000;
// Patience for an acknowledgement on a loaded machine; none at all is a
// hang, not a slow input.
const unsigned ackLimitMs = 20000;

ExchangeSimConfigS exchangeConfig()
{
    ExchangeSimConfigS config;
    config.keepReceived = false;
    return config;
}

// Acknowledged at once: no command waits for the response limit.
DspPeerDspS boardDsp()
{
    DspPeerDspS dsp = dsppeer__baseplateDsp(dspHandle);
    dsp.ackDelayMs = 0;
    return dsp;
}

struct WorldS {
    TestPeerServerC kernel;
    DspDriverPeerC driver{{boardDsp()}};
    ExchangeSimC exchange{exchangeConfig()};
    // The process the detectors' events go to.
    TestPeerScriptC owner{"dspEventOwner", {}};
    CrDspManProcC* manager = nullptr;
    CrDspDataC* dsp = nullptr;
    unsigned ownerPid = 0;
    // The detectors' ids, held where the manager writes them.
    CrDspResourceIdC detectors[4];
    // What each input must leave as it found: resources per kind and in use.
    unsigned short total[CrDspResourceEnumC::count] = {};
    unsigned short inUse[CrDspResourceEnumC::count] = {};
};

// As the main loop hands a signal to the process, and frees what the
// handler left.
void handle(CrDspManProcC& manager, SigRec* sig)
{
    manager.handleSig(sig);
    if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
}

// The driver's registration that follows a reset of the DSP, served before
// anything else: left queued, the manager would take it with the next
// registration, or the drain at an input's end would lose it and leave the
// DSP disabled.
void serveRegistrationAfterReset(WorldS& w)
{
    SigRec* sig = OsLibDeviceSynchFacadeC::receiveSigTmo(ackLimitMs, DspRegisterSig);
    if (sig == nullptr) std::abort();
    handle(*w.manager, sig);
}

// Serves what comes (acknowledgements, time-outs) until the DSP has no
// command in flight. True when a time-out came on the way: the DSP was reset
// and registered again, its resources are new and the detectors gone.
bool settle(WorldS& w)
{
    bool reset = false;
    while (w.dsp->commandOutstanding()) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveAllTmo(ackLimitMs);
        if (sig == nullptr) std::abort();
        const bool timedOut = sig->sigNo == DspResponseTmoSig;
        handle(*w.manager, sig);
        if (!timedOut) continue;
        serveRegistrationAfterReset(w);
        reset = true;
    }
    return reset;
}

SigRec* signalOf(uint32_t sigNo, uint8_t const* bytes, size_t size)
{
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(static_cast<unsigned>(4 + size), sigNo));
    if (sig == nullptr) std::abort();
    if (size != 0) memcpy(reinterpret_cast<uint8_t*>(sig) + 4, bytes, size);
    return sig;
}

// False when the DSP was reset on the way.
template <typename ConInfoT>
bool connectDetector(WorldS& w, CrDspResourceIdC& id, CrDspResourceEnumC kind, unsigned char slot)
{
    if (!w.manager->allocateResource(kind, id, CrDspManProcC::anyDsp)) std::abort();
    ConInfoT info{};
    info.resourceId = id;
    info.timeSlot = CrConTimeSlotC(1, slot);
    info.owner = CrDspEventOwnerS{w.ownerPid, slot, 2};
    if (!w.manager->connectResource(&info)) std::abort();
    return !settle(w);
}

// A detector of each kind that reports to the owner; all again when the DSP
// was reset on the way.
void connectDetectors(WorldS& w)
{
    while (!(connectDetector<CrDspToneDetConInfoC>(w, w.detectors[0], CrDspResourceEnumC::ToneDetector, 1) &&
             connectDetector<CrDspDialToneDetConInfoC>(w, w.detectors[1], CrDspResourceEnumC::DialToneDetector, 2) &&
             connectDetector<CrDspCongToneDetConInfoC>(w, w.detectors[2], CrDspResourceEnumC::CongToneDetector, 3) &&
             connectDetector<CrDspDualToneDetConInfoC>(w, w.detectors[3], CrDspResourceEnumC::DualToneDetector, 4))) {
    }
}

// The DSP registers as the driver's table says, and the detectors are
// connected.
void registerDsp(WorldS& w)
{
    const DspPeerBytes registration = w.driver.registration(0);
    handle(*w.manager, signalOf(DspRegisterSig, registration.data() + 4, registration.size() - 4));
    settle(w);
    connectDetectors(w);
}

// The tone bank's set-up as the manager sends it: acknowledged, nothing
// else.
const unsigned short toneBankSetUp = 0x0874;

// Commands for the DSP's queue, the first in flight; its token.
unsigned long long busyQueue(WorldS& w, unsigned count)
{
    unsigned long long first = 0;
    for (unsigned i = 0; i < count; ++i) {
        DspCommandRec* command = w.dsp->newCommand(w.dsp->getDspId());
        if (command == nullptr) std::abort();
        command->header = toneBankSetUp;
        if (first == 0) first = command->token;
        auto* sig = reinterpret_cast<SigRec*>(command);
        w.dsp->sendDspSignal(sig);
    }
    if (!w.dsp->commandOutstanding() || w.dsp->pendingCommands() + 1 != count) std::abort();
    return first;
}

void noteState(WorldS& w)
{
    for (unsigned short kind = 0; kind < CrDspResourceEnumC::count; ++kind) {
        CrDspResourcePoolC const& pool = w.dsp->getPool(kind);
        w.total[kind] = pool.total;
        w.inUse[kind] = pool.inUse;
    }
}

void checkStateAsNoted(WorldS const& w)
{
    if (w.dsp->commandOutstanding() || w.dsp->pendingCommands() != 0 || !w.dsp->getResourcesEnabled()) std::abort();
    for (unsigned short kind = 0; kind < CrDspResourceEnumC::count; ++kind) {
        CrDspResourcePoolC const& pool = w.dsp->getPool(kind);
        if (pool.total != w.total[kind] || pool.inUse != w.inUse[kind]) std::abort();
    }
}

WorldS& world()
{
    static WorldS* const made = [] {
        fuzzRoot();
        auto* w = new WorldS;
        if (!w->kernel.start()) std::abort();
        w->driver.keepNothing();
        w->owner.keepNothing();
        w->exchange.addRules("hdCmpMainProc", w->driver.hardwareRules());
        if (!w->driver.start() || !w->exchange.start() || !w->owner.start()) std::abort();
        fuzzBecomeLayerMain("crDspManProc");
        w->ownerPid = OsLibDeviceSynchFacadeC::huntWithTmo("dspEventOwner", 5000);
        if (w->ownerPid == 0) std::abort();
        w->manager = new CrDspManProcC;
        // The hardware side's announcement, as 0x4701 does.
        w->dsp = w->manager->addDsp(static_cast<long long>(dspHandle));
        if (w->dsp == nullptr) std::abort();
        registerDsp(*w);
        fuzzDrainOwnQueue();
        noteState(*w);
        std::atexit([] {
            WorldS* w = &world();
            delete w->manager;
            delete w;
        });
        return w;
    }();
    return *made;
}

}  // namespace

// The first byte: bit 0 picks the signal, bits 1 and 2 how many commands
// wait behind the one in flight, bit 3 whether a reply's token (where the
// bytes reach it) is the one in flight's. The rest follows the number.
extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    WorldS& w = world();
    if (size == 0) return 0;
    const uint32_t sigNo = data[0] & 1 ? DspRegisterSig : DspReplySig;
    const unsigned long long inFlight = busyQueue(w, 1 + ((data[0] >> 1) & 3));
    SigRec* sig = signalOf(sigNo, data + 1, size - 1);
    if (sigNo == DspReplySig && (data[0] & 8) != 0 && size - 1 + 4 >= offsetof(DspReplyRec, token) + sizeof inFlight)
        reinterpret_cast<DspReplyRec*>(sig)->token = inFlight;
    handle(*w.manager, sig);
    const bool reset = settle(w);
    if (sigNo == DspRegisterSig)
        registerDsp(w);
    else if (reset)
        connectDetectors(w);
    fuzzDrainOwnQueue();  // events the manager sent itself, stale answers
    checkStateAsNoted(w);
    return 0;
}
