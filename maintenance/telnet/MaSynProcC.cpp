#include "MaSynProcC.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"
#include "SmAllAsynchFacadeC.h"
#include "runSettings.h"

#include <cmath>

char const* const MaSynProcC::MaSynProcName = "maSynProc";

namespace {

const int firstStep = -2;
const int lastStep = 5;

// The stamping steps' own signal; a shorter or foreign one is dropped.
bool wellFormed(SigRec*& sig)
{
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) < sizeof(MaSynSigStruct))
        return false;
    int const step = reinterpret_cast<MaSynSigStruct*>(sig)->step;
    return step >= firstStep && step < lastStep;
}

}  // namespace

MaSynProcC::MaSynProcC() : ArPrcWatchDogC(ConstStr(MaSynProcName)) {}

void maSynProc()
{
    MaSynProcC process;
    process.startup();
}

void MaSynProcC::handleSig(SigRec*& sig)
{
    if (sig == nullptr || sig->sigNo != MaSynSig) {
        ArPrcWatchDogC::handleSig(sig);
        return;
    }
    if (!wellFormed(sig)) {
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
        return;
    }
    auto* measurement = reinterpret_cast<MaSynSigStruct*>(sig);
    sig = nullptr;
    stampTimes(measurement);
}

void MaSynProcC::stampTimes(MaSynSigStruct*& sig)
{
    int const step = sig->step;
    sig->t[step + 2] = OsLibDeviceSynchFacadeC::getOseTime();
    sig->step = step + 1;
    if (step + 1 == lastStep) {
        calculateOffset(sig);
        return;
    }
    auto* signal = reinterpret_cast<SigRec*>(sig);
    sig = nullptr;
    // Odd steps go to the master, even ones back to the satellite.
    unsigned short const node = (step + 1) % 2 != 0 ? 0 : static_cast<unsigned short>(
                                                                reinterpret_cast<MaSynSigStruct*>(signal)->node);
    OsLnhDeviceSynchFacadeC::osLnhSend(&signal, node, OsLnh_maSynProc, true);
}

unsigned int MaSynProcC::calculateRoundTrip(unsigned int start, unsigned int end)
{
    return end >= start ? end - start : end - start - 1;
}

double MaSynProcC::getStandardError(unsigned int const* values, unsigned int count, double& mean)
{
    unsigned int sum = 0;
    for (unsigned int i = 0; i < count; ++i)
        sum += values[i];
    mean = static_cast<double>(sum) / count;
    double squares = 0;
    for (unsigned int i = 0; i < count; ++i)
        squares += (values[i] - mean) * (values[i] - mean);
    return std::sqrt(squares / (count - 1));
}

void MaSynProcC::calculateOffset(MaSynSigStruct*& sig)
{
    unsigned int const t2 = sig->t[2];
    unsigned int const t3 = sig->t[3];
    unsigned int const t4 = sig->t[4];
    unsigned int const loops[3] = {calculateRoundTrip(sig->t[0], t2), calculateRoundTrip(sig->t[1], t3),
                                   calculateRoundTrip(t2, t4)};
    double mean = 0;
    double const standardError = getStandardError(loops, 3, mean);
    sig->standardError = static_cast<unsigned int>(standardError);
    unsigned int const pass = sig->pass;
    double const limit = 4.0 * (pass * (pass + 1) / 2 + 1);
    bool const inaccurate = standardError > limit;
    sig->inaccurate = inaccurate;
    sig->pass = static_cast<unsigned char>(pass + 1);
    unsigned int const masterAtT4 = t3 + static_cast<unsigned int>(mean / 2);
    if (t4 < masterAtT4) {
        sig->offset = masterAtT4 - t4;
        sig->sign = MaSynSignAdvance;
    } else {
        sig->offset = t4 - masterAtT4;
        sig->sign = MaSynSignBehind;
    }
    if (inaccurate && pass + 1 < maxPasses) {
        sig->step = firstStep;
        stampTimes(sig);
        return;
    }
    unsigned int const requester = sig->process;
    OsLibDeviceSynchFacadeC::send(&sig, requester);
    OsLibDeviceSynchFacadeC::freeBuf(&sig);
}

bool MaSynProcC::synchronise(unsigned int& standardError, unsigned int& offset, MaSynSignEnum& sign)
{
    standardError = 0;
    offset = 0;
    sign = MaSynSignNone;
    if (!SmAllAsynchFacadeC::sendAndWaitGetLocalNodeIsSatellite())
        return false;
    auto* request =
        static_cast<MaSynSigStruct*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(MaSynSigStruct), MaSynSig));
    if (request == nullptr)
        return false;
    request->node = SmAllAsynchFacadeC::sendAndWaitGetLocalNodeId();
    request->process = OsLibDeviceSynchFacadeC::getCurrentPid();
    request->step = firstStep;
    request->pass = 0;
    auto* signal = reinterpret_cast<SigRec*>(request);
    OsLnhDeviceSynchFacadeC::osLnhSend(&signal, OsLnh_maSynProc, true);
    SigRec* answer = OsLibDeviceSynchFacadeC::receiveSigTmo(runsettings__masterTimeWaitMs(answerLimitMs), MaSynSig);
    if (answer != nullptr && OsLibDeviceSynchFacadeC::bufSize(&answer) < sizeof(MaSynSigStruct))
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
    if (answer == nullptr) {
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 36036, 0, OsLibDeviceSynchFacadeC::getCurrentPid(),
                                            0, 0, ArNodeIdC());
        return false;
    }
    auto const* result = reinterpret_cast<MaSynSigStruct*>(answer);
    // Any non-zero byte means inaccurate.
    bool const accurate = reinterpret_cast<unsigned char const*>(answer)[offsetof(MaSynSigStruct, inaccurate)] == 0;
    offset = result->offset;
    sign = static_cast<MaSynSignEnum>(static_cast<int>(result->sign));
    standardError = result->standardError;
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return accurate;
}
