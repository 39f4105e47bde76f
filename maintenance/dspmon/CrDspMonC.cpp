#include "CrDspMonC.h"

#include "CrDspInterfaceC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"
#include "runSettings.h"

#include <cctype>

CrDspMonC* crDspActiveMon = nullptr;

namespace {

// Held resources of ended sessions. The DSP manager clears a resource's
// identifier inside its record when it takes the resource back, so the
// records stay for the program's lifetime.
std::vector<CrDspMonitorResInfoC*>& keptRecords()
{
    static std::vector<CrDspMonitorResInfoC*>* kept = new std::vector<CrDspMonitorResInfoC*>();
    return *kept;
}

// The line without trailing blanks and control characters, when it holds
// digits only.
bool digitsOnly(HeapStr const& line, HeapStr& out)
{
    out = line;
    out.trimTail();
    if (out.isEmpty()) return false;
    for (unsigned short i = 0; i < out.currLen(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(out[i]))) return false;
    return true;
}

template <typename T>
bool readNumber(HeapStr const& line, T& value)
{
    HeapStr digits;
    T read = 0;
    if (!digitsOnly(line, digits) || !digits.toInt(read)) return false;
    value = read;
    return true;
}

}  // namespace

namespace crdspmon {

void toManager(SigRec* signal)
{
    if (signal != nullptr) OsLnhDeviceSynchFacadeC::osLnhSend(&signal, OsLnh_crDspManProc, true);
}

void request(unsigned sigNo) { toManager(static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(8, sigNo))); }

SigRec* await(unsigned sigNo, unsigned limitMs) { return OsLibDeviceSynchFacadeC::receiveSigTmo(limitMs, sigNo); }

bool number(HeapStr const& line, unsigned char& value) { return readNumber(line, value); }
bool number(HeapStr const& line, unsigned short& value) { return readNumber(line, value); }
bool number(HeapStr const& line, unsigned& value) { return readNumber(line, value); }

}  // namespace crdspmon

using namespace crdspmon;

const CrDspMonC::LineHandler CrDspMonC::ourStates[CrDspMonC::states] = {
    &CrDspMonC::processMainMenu,  // 0
    &CrDspMonC::toMainMenu,
    &CrDspMonC::processResourceMenu,
    &CrDspMonC::processResourceMonitorMenu,
    &CrDspMonC::toResourceMenu,
    &CrDspMonC::toResourceMenu,  // 5
    &CrDspMonC::toResourceMenu,
    &CrDspMonC::toMainMenu,
    &CrDspMonC::leaveResourceMonitor,
    &CrDspMonC::leaveCommandTrace,
    &CrDspMonC::processCommandMenu,  // 10
    &CrDspMonC::processHwReset,
    &CrDspMonC::processReloadCode1,
    &CrDspMonC::processReloadCode2,
    &CrDspMonC::toCommandMenu,
    &CrDspMonC::toCommandMenu,  // 15
    &CrDspMonC::processReadMemory1,
    &CrDspMonC::processReadMemory2,
    &CrDspMonC::processReadMemory3,
    &CrDspMonC::toCommandMenu,
    &CrDspMonC::processWriteMemory1,  // 20
    &CrDspMonC::processWriteMemory2,
    &CrDspMonC::processWriteMemory3,
    &CrDspMonC::processWriteMemory4,
    &CrDspMonC::toCommandMenu,
    &CrDspMonC::toCommandMenu,  // 25
    &CrDspMonC::processSwitchingMenu,
    &CrDspMonC::processSwitchingMenu,
    &CrDspMonC::processSwitchingMenu,
    &CrDspMonC::processSwitchingMenu,
    // 30 to 72: allocation and release prompts and results.
    &CrDspMonC::processAllocationState,  // 30
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,  // 35
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,  // 40
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,  // 45
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,  // 50
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,  // 55
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,  // 60
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,  // 65
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocWaveRecorder,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,  // 70
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processAllocationState,
    &CrDspMonC::processDectHomologation,
    &CrDspMonC::processHandsfreeHomologation1,
    &CrDspMonC::processHandsfreeHomologation2,  // 75
    &CrDspMonC::processHandsfreeHomologation121,
    &CrDspMonC::processHandsfreeHomologation122,
    &CrDspMonC::processDectHomologation4,
    &CrDspMonC::processHandsfreeHomologation,
    &CrDspMonC::toMemAccessMenu,  // 80
    &CrDspMonC::processMemAccess,
    &CrDspMonC::processMemAccess1,
    &CrDspMonC::processMemAccess2,
    &CrDspMonC::processMFToneDetectorMenu1,
    &CrDspMonC::processMFToneDetectorMenu2,  // 85
    &CrDspMonC::ignoreLine,
};

CrDspMonC::CrDspMonC()
    : MaMonitorC(PasswordMaintenance, true, "Password: "), myMenuState(beforeLogin), myStartAddress(0), myWordCount(0),
      myDspIndex(0), myCurrentWord(0), myFirstHandsfreeParam(0), myReturnToMemAccess(false),
      myDecisionValues(false), myPendingWrite(nullptr)
{
    setEchoOn();
    crDspActiveMon = this;
}

CrDspMonC::~CrDspMonC()
{
    if (crDspActiveMon == this) crDspActiveMon = nullptr;
    for (std::vector<CrDspMonitorResInfoC*>& held : myHeld)
        keptRecords().insert(keptRecords().end(), held.begin(), held.end());
    for (CrDspMonDspInfoC* dsp : myDspList) delete dsp;
    freePendingWrite();
}

void CrDspMonC::firstMonAction()
{
    showMainMenu();
    request(DspMonStartSig);
    SigRec* count = await(DspMonDspCountSig, answerLimitMs);
    if (count == nullptr) return;
    unsigned const dsps = OsLibDeviceSynchFacadeC::bufSize(&count) >= sizeof(DspMonDspCountRec)
                              ? reinterpret_cast<DspMonDspCountRec*>(count)->dspCount
                              : 0;
    OsLibDeviceSynchFacadeC::freeBuf(&count);
    for (unsigned i = 0; i < dsps; ++i) {
        SigRec* signal = await(DspMonDspInfoSig, answerLimitMs);
        if (signal == nullptr) continue;
        if (OsLibDeviceSynchFacadeC::bufSize(&signal) >= sizeof(DspMonDspInfoRec)) {
            auto const* rec = reinterpret_cast<DspMonDspInfoRec const*>(signal);
            auto* dsp = new CrDspMonDspInfoC();
            dsp->dspNumber = reinterpret_cast<unsigned char const*>(signal)[dspMonInfoIndexOffset];
            dsp->dspType = static_cast<unsigned short>(rec->dspType);
            dsp->location = static_cast<unsigned short>(rec->location);
            dsp->softwareMajor = rec->softwareMajor;
            dsp->firmwareImage = rec->compileCode;
            dsp->softwareMinor = rec->softwareMinor;
            dsp->dspVersion = rec->chipVersion;
            dsp->dfcpMajor = rec->dfcpMajor;
            dsp->dfcpMinor = rec->dfcpMinor;
            myDspList.push_back(dsp);
        }
        OsLibDeviceSynchFacadeC::freeBuf(&signal);
    }
}

void CrDspMonC::lastAction()
{
    request(DspMonEndSig);
    request(DspMonTracingOffSig);
    printLn("Exiting the monitor.");
    for (CrDspMonDspInfoC* dsp : myDspList) delete dsp;
    myDspList.clear();
}

void CrDspMonC::interpretCmd(HeapStr& line)
{
    if (myMenuState >= states) return;
    const LineHandler state = ourStates[myMenuState];
    (this->*state)(line);
}

void CrDspMonC::handleSig(SigRec*& signal)
{
    if (signal == nullptr) return;
    switch (signal->sigNo) {
    case DspMonDtmfSig:
    case DspMonDialToneSig: printDtmf(signal); break;
    case DspMonResourceUpdateSig: updateCounts(signal); break;
    case DspMonReadSig:
    case DspMonWriteSig: memoryAnswer(signal); break;
    case DspMonTraceLineSig: printLine(signal); break;
    default: return;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&signal);
}

void CrDspMonC::choose(HeapStr const& line, ChoiceS const* choices, unsigned count, Show none)
{
    for (unsigned i = 0; i < count; ++i)
        if (line.findFirst(choices[i].key, String::matchNoCase) != String::noPos) {
            (this->*choices[i].show)();
            return;
        }
    if (none != nullptr) (this->*none)();
}

void CrDspMonC::show(unsigned state, char const* text)
{
    myMenuState = state;
    clearScreen();
    if (text != nullptr) print(text);
}

bool CrDspMonC::entered(bool valid, Show again)
{
    if (!valid) {
        invalidEntry();
        (this->*again)();
    }
    return valid;
}

void CrDspMonC::invalidEntry()
{
    printLn("Invalid entry, please try again: ");
    pauseBeforeScreen();
}

void CrDspMonC::pauseBeforeScreen() { OsLibDeviceSynchFacadeC::delay(runsettings__dspMonPauseMs(pauseMs)); }

void CrDspMonC::ignoreLine(HeapStr&) {}
