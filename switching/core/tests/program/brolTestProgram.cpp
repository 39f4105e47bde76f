// brol's switching threads with a stand-in DSP manager "crDspManProc" in
// between, as brol's thread table orders them. The stand-in prints each
// request ("dsp ..." lines on standard output), allocates a fake resource
// into the caller's id, echoes the request's number and answers, fails or
// withholds actions as the test asks. Built with BROL_TEST_REAL_DSP, the
// program has brol's DSP manager instead (which the test can hold with a
// registration in hand until a process's thread has ended, and which then
// shows what it wrote into that thread's stack), and a thread
// "brolTestCtlProc" takes the test's settings that the stand-in takes
// otherwise. The test's calls on real endpoints go to "crSwiContProc",
// whose endpoints they are.
// A stand-in of the wave player "crWplWavePlayerProc" hands what it gets on
// to the test's process "ctl"; built with BROL_TEST_REAL_WAVE_PLAYER, the
// program has brol's wave player.

#include "program/brolTestAceCalls.h"
#include "program/brolTestProtocol.h"

#include "CrAllMainProcC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrConMgrStateMachineC.h"
#include "CrConTimeSlotC.h"
#include "CrAceFactoryC.h"
#include "CrAcsC.h"
#include "CrDspInterfaceC.h"
#include "CrDspManProcC.h"
#include "CrDspWaitingCallers.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiContProcC.h"
#include "CrSwiMgrC.h"
#include "CrSwiThreads.h"
#include "CrWplAsynchFacadeC.h"
#ifdef BROL_TEST_REAL_WAVE_PLAYER
#include "CrWplWavePlayerProcC.h"
#endif
#include "OsLibDeviceSynchFacadeC.h"
#include "oselForwardThread.h"
#include "oselmainprogram.h"
#include "oselthread.h"

#include "fakeace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

const char oselProgramName[] = "brol";

namespace {

const unsigned shutdownSig = 0x80000200;

// Holds as many H8M slots as asked (fewer when the administrator runs out)
// and answers with the count in use.
void holdH8mSlots(SigRec* sig)
{
    static std::vector<CrConTimeSlotC> held;
    const unsigned wanted = reinterpret_cast<unsigned const*>(sig)[1];
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    if (admin != nullptr) {
        while (held.size() > wanted) {
            admin->free(held.back());
            held.pop_back();
        }
        CrConErrorC result;
        CrConTimeSlotC slot;
        while (held.size() < wanted && admin->allocate(result, slot)) held.push_back(slot);
    }
    auto* answer = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(8, brolTest::h8mSig));
    reinterpret_cast<unsigned*>(answer)[1] = admin != nullptr ? admin->getCurrentTSAllocation() : 0;
    OsLibDeviceSynchFacadeC::send(&answer, OsLibDeviceSynchFacadeC::sender(&sig));
}

// The test's settings of the fake endpoints and of the tracing switches;
// false for any other signal.
bool setting(SigRec* sig)
{
    if (sig->sigNo == brolTest::fakeAceSig) {
        const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
        char const* text = reinterpret_cast<char const*>(sig) + 4;
        const std::string line(text, size > 4 ? strnlen(text, size - 4) : 0);
        printf("fakeace %s %s\n", line.c_str(), fakeace__command(line.c_str()) ? "taken" : "refused");
        fflush(stdout);
        return true;
    }
    if (sig->sigNo == brolTest::h8mSig) {
        holdH8mSlots(sig);
        return true;
    }
    if (sig->sigNo == brolTest::tracingSig) {
        auto const* words = reinterpret_cast<unsigned const*>(sig);
        CrSwiMgrC::setTracing(words[1] != 0);
        CrConMgrC::setTracing(words[1] != 0);
        CrAcsC::setTracing((words[1] & brolTest::endpointTracing) != 0);
        printf("tracing %u\n", words[1]);
        fflush(stdout);
        return true;
    }
    return false;
}


#ifdef BROL_TEST_REAL_DSP

// The process whose thread's end the DSP manager awaits with the next
// registration in hand; empty while none is asked for.
std::mutex heldForMutex;
std::string heldFor;

void brolTestCtlProc()
{
    for (;;) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveAll();
        if (sig->sigNo == shutdownSig) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return;
        }
        if (sig->sigNo == brolTest::holdRegistrationSig) {
            const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
            char const* name = reinterpret_cast<char const*>(sig) + 4;
            {
                std::lock_guard<std::mutex> lock(heldForMutex);
                heldFor.assign(name, size > 4 ? strnlen(name, size - 4) : 0);
            }
            OsLibDeviceSynchFacadeC::send(&sig, OsLibDeviceSynchFacadeC::sender(&sig));
            continue;
        }
        setting(sig);
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
}

// The part of a thread's stack below its body's frame, where its process
// object and everything that object calls lie.
struct ProcessStackS {
    char const* name;
    std::atomic<char*> low{nullptr};
    std::atomic<char*> high{nullptr};
};
ProcessStackS processStacks[] = {{"crSwiContProc"}, {"crAllMainProc"}};

// Called first by a thread's body.
void noteProcessStack(char const* name, void* bodyFrame)
{
    pthread_attr_t attributes;
    void* base = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    pthread_attr_getstack(&attributes, &base, &size);
    pthread_attr_destroy(&attributes);
    for (ProcessStackS& stack : processStacks) {
        if (strcmp(stack.name, name) != 0) continue;
        stack.low = static_cast<char*>(base);
        stack.high = static_cast<char*>(bodyFrame);
    }
}

ProcessStackS* processStack(std::string const& name)
{
    for (ProcessStackS& stack : processStacks)
        if (name == stack.name && stack.low.load() != nullptr) return &stack;
    return nullptr;
}

// Fills the part of an ended thread's stack that its process used, and
// when it goes (also when the thread ends inside the call it guards, as the
// DSP manager does in the stop) prints how many of those bytes were
// written meanwhile.
class EndedStackWritesC {
public:
    EndedStackWritesC(std::string const& name, ProcessStackS const* stack)
        : myName(name),
          myLow(stack != nullptr ? stack->low.load() : nullptr),
          mySize(stack != nullptr ? static_cast<size_t>(stack->high.load() - myLow) : 0)
    {
        if (myLow != nullptr) memset(myLow, fill, mySize);
    }
    ~EndedStackWritesC()
    {
        if (myLow == nullptr) return;
        size_t written = 0;
        for (size_t i = 0; i < mySize; ++i) written += static_cast<unsigned char>(myLow[i]) != fill;
        printf("%s's stack: %zu bytes written\n", myName.c_str(), written);
        fflush(stdout);
    }
    EndedStackWritesC(EndedStackWritesC const&) = delete;
    EndedStackWritesC& operator=(EndedStackWritesC const&) = delete;

private:
    static constexpr unsigned char fill = 0xA5;
    std::string myName;
    char* myLow;
    size_t mySize;
};

// brol's DSP manager, which can be held with a registration in hand while
// the program's stop ends a process's thread, and shows what serving it
// then writes into that thread's stack.
class TestDspManProcC : public CrDspManProcC {
public:
    void handleSig(SigRec*& sig) override
    {
        std::string name;
        if (sig->sigNo == DspRegisterSig) {
            std::lock_guard<std::mutex> lock(heldForMutex);
            name.swap(heldFor);
        }
        if (name.empty()) return CrDspManProcC::handleSig(sig);
        const pid_t thread = static_cast<pid_t>(osel_getThreadIdFromName(name.c_str()));
        printf("registration held\n");
        fflush(stdout);
        // No receive meanwhile: in the stop it would end this thread.
        while (osel_getThreadIdFromName(name.c_str()) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Until the thread itself is gone it still runs its exit on the stack.
        while (thread != 0 && syscall(SYS_tgkill, getpid(), thread, 0) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        printf("registration served, %s ended\n", name.c_str());
        fflush(stdout);
        EndedStackWritesC writes(name, processStack(name));
        CrDspManProcC::handleSig(sig);
    }
};

void testDspManProc()
{
    TestDspManProcC process;
    process.startup();
}

#else

char fakeResources[64];
unsigned nextResource = 0;

void printSlot(char const* name, CrConTimeSlotC const* slot)
{
    if (slot != nullptr) printf(" %s=%u/%u", name, slot->highway(), slot->slot());
}

// A late answer goes out although its caller gave up, as a stale answer
// in a caller's queue; the others only while the caller waits, as the real
// manager's.
void answer(DspInterfaceRequestRec* request, unsigned to, bool done, bool late = false)
{
    CrDspWaitingCallersC::ServingC serving(request->requestNumber, to);
    if (!serving.callerWaits() && !late) return;
    auto* reply = static_cast<DspInterfaceReplyRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspInterfaceReplyRec), DspInterfaceReplySig));
    reply->result = done ? 0 : 1;
    reply->requestNumber = request->requestNumber;
    reply->resourceId = request->resourceId;
    if (done && request->resourceId != nullptr && serving.callerWaits()) {
        if (request->action == CrDspActionDealloc)
            request->resourceId->setInvalid();
        else if (request->action == CrDspActionAllocSimpleConnect || request->action == CrDspActionAllocTempSensor ||
                 request->action == CrDspActionAllocGpio || request->action == CrDspActionAllocQIRT7SimpleConnect)
            request->resourceId->setValue(&fakeResources[nextResource++ % sizeof fakeResources]);
    }
    serving.served(reply->result);
    OsLibDeviceSynchFacadeC::send(&reply, to);
}

void crDspManProcStandIn()
{
    std::map<unsigned, unsigned> modes;
    SigRec* late = nullptr;
    unsigned lateTo = 0;
    for (;;) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveAll();
        if (sig->sigNo == shutdownSig) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return;
        }
        if (sig->sigNo == brolTest::dspModeSig) {
            auto const* words = reinterpret_cast<unsigned const*>(sig);
            modes[words[1]] = words[2];
        } else if (sig->sigNo == DspInterfaceRequestSig) {
            auto* request = reinterpret_cast<DspInterfaceRequestRec*>(sig);
            const unsigned from = OsLibDeviceSynchFacadeC::sender(&sig);
            printf("dsp action=%u number=%u owner=%u slotId=%u gpio=0x%x", request->action, request->requestNumber,
                   request->ownerProcess, request->slotId, request->gpioValue);
            printSlot("slot0", request->timeSlot[0]);
            printSlot("slot3", request->timeSlot[3]);
            printf("\n");
            fflush(stdout);
            if (late != nullptr) {
                answer(reinterpret_cast<DspInterfaceRequestRec*>(late), lateTo, true, true);
                OsLibDeviceSynchFacadeC::freeBuf(&late);
            }
            const unsigned mode = modes[request->action];
            if (mode == brolTest::dspAnswerLate) {
                late = sig;
                lateTo = from;
                modes[request->action] = brolTest::dspAnswerOk;
                continue;
            }
            if (mode != brolTest::dspWithhold) answer(request, from, mode == brolTest::dspAnswerOk);
        } else {
            setting(sig);
        }
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
}

#endif

#ifdef BROL_TEST_REAL_DSP

// The switching process, which also runs the test's calls on its endpoints:
// they belong to this thread.
class TestSwiContProcC : public CrSwiContProcC {
public:
    void handleSig(SigRec*& sig) override
    {
        if (sig->sigNo == brolTest::aceCallSig)
            broltest__aceCall(sig);
        else
            CrSwiContProcC::handleSig(sig);
    }
};

void testSwiContProc()
{
    noteProcessStack("crSwiContProc", __builtin_frame_address(0));
    OsLibDeviceSynchFacadeC::createStrings4orbalinbuild("brol");
    TestSwiContProcC process;
    process.startup();
}

void testAllMainProc()
{
    noteProcessStack("crAllMainProc", __builtin_frame_address(0));
    crAllMainProc();
}

#endif

}  // namespace

void createClientThreads()
{
    static FakeAceFactoryC fakeEndpoints;
    CrAceFactoryC::install(&fakeEndpoints);
    CrConMgrStateMachineC::install();
#ifdef BROL_TEST_REAL_DSP
    osel_createThread("crSwiContProc", testSwiContProc, 7268, 6, 0, 0, nullptr, &crSwiContProc_, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
    CrSwiAsynchProxyC::provideDspDetectorParams();
    osel_createThread("crDspManProc", testDspManProc, 4096, 5, 0, 0, nullptr, &crDspManProc_, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
    osel_createThread("brolTestCtlProc", brolTestCtlProc, 4096, 7, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
    osel_createThread("crAllMainProc", testAllMainProc, 4096, 11, 0, 0, nullptr, &crAllMainProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
#else
    crSwiCreateSwitchingThread();
    osel_createThread("crDspManProc", crDspManProcStandIn, 4096, 7, 0, 0, nullptr, &crDspManProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
    crSwiCreateAuxiliaryThread();
#endif
#ifdef BROL_TEST_REAL_WAVE_PLAYER
    crWplCreateWavePlayerThread();
#else
    osel_createThread("crWplWavePlayerProc", oseltest__forwardToTest, 4096, 11, 0, 0, nullptr, &crWplWavePlayerProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
#endif
}
