// A program of its own beside brol whose thread "dspFacadeProc" makes the
// DSP asynchronous facade's calls a test asks for: a line "count node slot
// dspId", "load node slot dspId board build svm voip rtp requester" with
// the eleven function counts, "trace 0|1" or "tail node length", answered
// by a line ("ok", "fail", or "counts" and the thirty counts). The
// thread stops on the shutdown signal.

#include "program/dspCallArgs.h"
#include "program/dspCallLoop.h"

#include "CrDspAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "oselmainprogram.h"
#include "oselthread.h"

#include <sstream>
#include <string>

const char oselProgramName[] = "dspfacade";

namespace {

using dspCallArgs::number;

std::string call(std::string const& line)
{
    std::istringstream in(line);
    std::string op;
    in >> op;
    if (op == "count") {
        const auto node = static_cast<unsigned short>(number(in));
        const SmSlotIdC slot(static_cast<unsigned char>(number(in)));
        const SmDspDeviceIdC dspId(static_cast<unsigned char>(number(in)));
        SignalT<unsigned short> counts[DspResourceCountRec::kinds];
        CrDspAsynchFacadeC::sendAndWaitDspResourceCountReq(ArNodeIdC(node), slot, dspId, counts);
        std::string out = "counts";
        for (auto const& count : counts) out += " " + std::to_string(static_cast<unsigned short>(count));
        return out;
    }
    if (op == "load") {
        unsigned long values[9];
        for (auto& value : values) value = number(in);
        unsigned char functions[11];
        for (auto& function : functions) function = static_cast<unsigned char>(number(in));
        auto byte = [&](unsigned i) { return static_cast<unsigned char>(values[i]); };
        const bool done = CrDspAsynchFacadeC::sendLoadDspSoftwareReq(
            ArNodeIdC(static_cast<unsigned short>(values[0])), SmSlotIdC(byte(1)), SmDspDeviceIdC(byte(2)),
            SmCircuitBoardTypeC(byte(3)), SmDspBuildC(byte(4)), functions, SmSVMModeC(byte(5)),
            SmVoIPModeC(byte(6)), byte(7), static_cast<OsLnhProcEnu>(values[8]));
        return done ? "ok" : "fail";
    }
    if (op == "trace") {
        CrDspAsynchFacadeC::sendEnableSwiMonTracing(number(in) != 0);
        return "ok";
    }
    if (op == "tail") {
        const auto node = static_cast<unsigned short>(number(in));
        const SmRtpLecTailLengthC length(static_cast<unsigned char>(number(in)));
        return CrDspAsynchFacadeC::sendRtpLecTailLength(ArNodeIdC(node), length) ? "ok" : "fail";
    }
    return "fail";
}

void dspFacadeProc()
{
    dspCallLoop([](std::string const& line, unsigned) { return call(line); });
    OsLibDeviceSynchFacadeC::ramlogPrintf("dspFacadeProc: stopped\n");
}

}  // namespace

void createClientThreads()
{
    osel_createThread("dspFacadeProc", dspFacadeProc, 4096, 7, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
}

void runHook2() {}
