// brol's DSP manager with two threads of the benchmark: "dspBenchProc"
// measures, in rounds, a bare round trip of a signal as long as a DSP
// request to "dspEchoProc" and back, then allocToneGen and deallocResource
// through the DSP client; "dspEchoProc" returns every signal to its sender.

#include "dspbench.h"

#include "CrDspInterfaceC.h"
#include "CrDspManProcC.h"
#include "CrSwiAsynchProxyC.h"
#include "DspInterfaceRecords.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "oselmainprogram.h"
#include "oselthread.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

const char oselProgramName[] = "brol";

namespace {

const unsigned shutdownSig = 0x80000200;

double nowUs()
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> samples)
{
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void dspEchoProc()
{
    for (;;) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveAll();
        if (sig->sigNo == shutdownSig) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return;
        }
        OsLibDeviceSynchFacadeC::send(&sig, OsLibDeviceSynchFacadeC::sender(&sig));
    }
}

// Medians in microseconds: bare round trip, allocation, release.
void measure(unsigned rounds, unsigned echo, double (&out)[3])
{
    std::vector<double> samples[3];
    CrDspInterfaceC& dsp = *CrDspInterfaceC::getInstance();
    CrDspResourceIdC id;
    const unsigned echoed[] = {1, dspBench::echoSig};
    for (unsigned i = 0; i < rounds; ++i) {
        double start = nowUs();
        void* sig = OsLibDeviceSynchFacadeC::allocSig(sizeof(DspInterfaceRequestRec), dspBench::echoSig);
        OsLibDeviceSynchFacadeC::send(&sig, echo);
        SigRec* back = OsLibDeviceSynchFacadeC::receive(echoed);
        OsLibDeviceSynchFacadeC::freeBuf(&back);
        samples[0].push_back(nowUs() - start);

        start = nowUs();
        const bool allocated = dsp.allocToneGen(id);
        samples[1].push_back(nowUs() - start);
        start = nowUs();
        const bool freed = dsp.deallocResource(id);
        samples[2].push_back(nowUs() - start);
        if (!allocated || !freed) {
            fprintf(stderr, "dspBenchProc: round %u: allocation %d, release %d\n", i, allocated, freed);
            return;
        }
    }
    for (unsigned k = 0; k < 3; ++k) out[k] = median(samples[k]);
}

void dspBenchProc()
{
    const unsigned calls[] = {2, dspBench::goSig, shutdownSig};
    const unsigned echo = OsLibDeviceSynchFacadeC::getProcessId("dspEchoProc");
    for (;;) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receive(calls);
        if (sig->sigNo == shutdownSig) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return;
        }
        unsigned rounds = 0;
        memcpy(&rounds, reinterpret_cast<char const*>(sig) + 4, sizeof rounds);
        const unsigned from = OsLibDeviceSynchFacadeC::sender(&sig);
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
        double us[3] = {};
        measure(rounds, echo, us);
        char text[200];
        snprintf(text, sizeof text,
                 "rounds %u  bare %.1f us  allocToneGen %.1f us (x %.2f)  deallocResource %.1f us (x %.2f)", rounds,
                 us[0], us[1], us[0] > 0 ? us[1] / us[0] : 0, us[2], us[0] > 0 ? us[2] / us[0] : 0);
        const unsigned size = 4 + static_cast<unsigned>(strlen(text)) + 1;
        auto* result = static_cast<char*>(OsLibDeviceSynchFacadeC::allocSigClear(size, dspBench::resultSig));
        memcpy(result + 4, text, size - 4);
        OsLibDeviceSynchFacadeC::send(&result, from);
    }
}

}  // namespace

void createClientThreads()
{
    CrSwiAsynchProxyC::provideDspDetectorParams();
    crDspCreateManagerThread();
    osel_createThread("dspEchoProc", dspEchoProc, 4096, 7, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
    osel_createThread("dspBenchProc", dspBenchProc, 4096, 7, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
}
