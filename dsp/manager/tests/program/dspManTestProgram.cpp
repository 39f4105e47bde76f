// brol's DSP manager alone on the shared main, with the switching core's
// detector parameters, for the DSP manager's tests; the DSP monitor's
// stand-in (program/dspMonStandIn.h); a client thread
// "dspClientProc" that makes the DSP client calls a test asks for; and the
// auxiliary process crAllMainProc, whose sensor and GPIO use the manager.

#include "program/dspCallLoop.h"
#include "program/dspAceCalls.h"
#include "program/dspMediaCalls.h"
#include "program/dspIpMediaCalls.h"
#include "program/dspMixerCalls.h"
#include "program/dspMonStandIn.h"

#include "CrConTimeSlotC.h"
#include "CrDspInterfaceC.h"
#include "CrDspManProcC.h"
#include "CrDspRequest.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiThreads.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "oselmainprogram.h"
#include "oselthread.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>

const char oselProgramName[] = "brol";

namespace {

const unsigned idCount = 16;
CrDspResourceIdC ids[idCount];

using Words = std::istringstream;

CrDspResourceIdC& idOf(Words& in)
{
    unsigned index = 0;
    in >> index;
    return ids[index % idCount];
}

CrConTimeSlotC slotOf(Words& in)
{
    unsigned highway = 0, slot = 0;
    in >> highway >> slot;
    return CrConTimeSlotC(static_cast<unsigned char>(highway), static_cast<unsigned char>(slot));
}

// Who sent the call being made, as this program knows it.
unsigned caller = 0;

// A number, or "caller" for the caller's process id.
unsigned number(Words& in)
{
    std::string word;
    in >> word;
    return word == "caller" ? caller : static_cast<unsigned>(strtoul(word.c_str(), nullptr, 10));
}

// The last id an operation named, for the answer's state, and a reading
// (-1 for none).
CrDspResourceIdC* lastId = nullptr;
long lastValue = -1;
// What else the answer tells.
std::string extra;

bool call(std::string const& line)
{
    Words in(line);
    std::string op;
    in >> op;
    CrDspInterfaceC& dsp = *CrDspInterfaceC::getInstance();
    using Alloc = bool (CrDspInterfaceC::*)(CrDspResourceIdC&);
    static const std::map<std::string, Alloc> allocs = {
        {"allocToneGen", &CrDspInterfaceC::allocToneGen},
        {"allocToneDet", &CrDspInterfaceC::allocToneDet},
        {"allocRobustToneDet", &CrDspInterfaceC::allocRobustToneDet},
        {"allocDialToneDet", &CrDspInterfaceC::allocDialToneDet},
        {"allocCongestionToneDetector", &CrDspInterfaceC::allocCongestionToneDetector},
        {"allocDualToneDetector", &CrDspInterfaceC::allocDualToneDetector},
        {"allocMFToneGenerator", &CrDspInterfaceC::allocMFToneGenerator},
        {"allocMFToneDetector", &CrDspInterfaceC::allocMFToneDetector},
        {"allocHandsfree", &CrDspInterfaceC::allocHandsfree},
        {"allocSimpleConnect", &CrDspInterfaceC::allocSimpleConnect},
        {"allocTempSensor", &CrDspInterfaceC::allocTempSensor},
        {"deallocResource", &CrDspInterfaceC::deallocResource},
    };
    auto alloc = allocs.find(op);
    if (alloc != allocs.end()) {
        lastId = &idOf(in);
        return (dsp.*(alloc->second))(*lastId);
    }
    if (op == "dspCpuTest") return dsp.dspCpuTest(static_cast<unsigned char>(number(in)));
    if (op == "dspModulReset") return dsp.dspModulReset(SmSlotIdC(static_cast<unsigned char>(number(in))));
    if (op == "setMFToneDetParams") {
        const unsigned lowPower = number(in);
        dsp.setMFToneDetParams(lowPower != 0, number(in) != 0);
        return true;
    }
    if (op == "action") {
        // A request no client operation makes.
        const auto action = static_cast<CrDspInterfaceActionEnu>(number(in));
        lastId = &idOf(in);
        CrDspRequestC request(action, lastId);
        const bool done = request.ready() && request.perform();
        char text[80];
        snprintf(text, sizeof text, " answerDsp=%u answerSlot=%u answerChannel=%u", request.answer().dspId,
                 request.answer().slotId, request.answer().channel);
        extra = text;
        return done;
    }
    if (op == "allocQIRT7SimpleConnect") {
        lastId = &idOf(in);
        return dsp.allocQIRT7SimpleConnect(SmSlotIdC(static_cast<unsigned char>(number(in))), *lastId);
    }
    bool handled = false;
    const bool aceDone = dspAceCall(op, in, lastId, handled);
    if (handled) return aceDone;
    lastId = &idOf(in);
    CrDspResourceIdC& id = *lastId;
    const bool done = dspMixerCall(op, in, id, ids, handled);
    if (handled) return done;
    const bool mediaDone = dspMediaCall(op, in, id, handled, lastValue);
    if (handled) return mediaDone;
    const bool ipMediaDone = dspIpMediaCall(op, in, id, handled, extra);
    if (handled) return ipMediaDone;
    if (op == "disconnect") return dsp.disconnectToneGen(id);
    if (op == "state") return true;
    const CrConTimeSlotC slot = slotOf(in);
    if (op == "connectToneGen") {
        const auto tone = crDspToneEnum(number(in));
        return dsp.connectToneGen(id, slot, tone, crDspAttenuationEnum(number(in)));
    }
    if (op == "connectMFToneGen") {
        const auto tone = crDspToneEnum(number(in));
        return dsp.connectMFToneGen(id, slot, tone, number(in) != 0);
    }
    if (op == "connectMFToneDetector") {
        const unsigned port = number(in), bChannel = number(in);
        return dsp.connectMFToneDetector(id, slot, SmPortReferenceC(static_cast<unsigned short>(port)),
                                         static_cast<unsigned short>(bChannel), number(in) != 0);
    }
    if (op == "connectSimpleConnect") {
        const CrConTimeSlotC to = slotOf(in);
        return dsp.connectSimpleConnect(id, slot, to, crDspAttenuationEnum(number(in)));
    }
    if (op == "connectHandsfree") return dsp.connectHandsfree(id, slot, slot, slot, slot, 1, 2);
    if (op == "handsfreeUpdate") return dsp.handsfreeUpdate(id, 1, 2);
    // The detectors: their own words, then owner and the two values.
    unsigned words[3] = {};
    const unsigned count = op == "connectToneDet" ? 1 : op == "connectDualToneDetector" || op == "connectDialToneDet" || op == "connectCongestionToneDetector" ? 2 : 0;
    for (unsigned i = 0; i < count; ++i) words[i] = number(in);
    const unsigned owner = number(in), id1 = number(in), id2 = number(in);
    if (op == "connectToneDet") return dsp.connectToneDet(id, slot, owner, id1, id2, words[0] != 0);
    if (op == "connectDialToneDet")
        return dsp.connectDialToneDet(id, slot, crDspAttenuationEnum(words[0]), static_cast<unsigned short>(words[1]),
                                      owner, id1, id2);
    if (op == "connectCongestionToneDetector")
        return dsp.connectCongestionToneDetector(id, slot, words[0] != 0, crDspAttenuationEnum(words[1]), owner, id1,
                                                 id2);
    if (op == "connectDualToneDetector")
        return dsp.connectDualToneDetector(id, slot, words[0] != 0, words[1] != 0, owner, id1, id2);
    fprintf(stderr, "dspClientProc: unknown operation %s\n", op.c_str());
    return false;
}

std::string answer(unsigned to, bool done)
{
    char text[240];
    CrDspResourcePlaceS place;
    const bool valid = lastId != nullptr && lastId->isValid();
    if (lastId != nullptr) place = lastId->getPlace();
    // The caller's id in the program, for requests that name it.
    snprintf(text, sizeof text, "%s valid=%d dsp=%u channel=%u process=%u device=0x%llx value=%ld caller=%u%s",
             done ? "ok" : "fail", valid ? 1 : 0, place.dspId, place.channel, place.dspProcess, place.dspDevice,
             lastValue, to, extra.c_str());
    return text;
}

void dspClientProc()
{
    dspCallLoop([](std::string const& line, unsigned from) {
        lastId = nullptr;
        caller = from;
        lastValue = -1;
        extra.clear();
        return answer(from, call(line));
    });
}

}  // namespace

void createClientThreads()
{
    CrSwiAsynchProxyC::provideDspDetectorParams();
    crDspCreateManagerThread();
    dspMonStandIn::create();
    osel_createThread("dspClientProc", dspClientProc, 4096, 7, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
    // The auxiliary process's sensor and GPIO requests reach this manager.
    crSwiCreateAuxiliaryThread();
}
