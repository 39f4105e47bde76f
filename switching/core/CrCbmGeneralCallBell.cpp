#include "CrCbmGeneralCallBell.h"

#include "CrSwiLocalisationFile.h"

#include "ArLibKeyValueFile.h"
#include "HdPrtPortAsynchFacadeC.h"
#include "HeapStr.h"
#include "MaAllAsynchFacadeC.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const unsigned valueSize = 35;
const unsigned char generalCall = 1;
const unsigned longPieceLength = 4;

unsigned CrBellRingInternal[CrBellRingArraySize] = {1000, 4000, 0, 0, 0, 0, 0};
unsigned CrBellRingTrunk[CrBellRingArraySize] = {330, 330, 330, 4000, 0, 0, 0};
const unsigned CrBellPsa1Code[5] = {992, 320, 320, 4000, 0};
const unsigned CrBellPsa2Code[7] = {992, 320, 320, 320, 320, 4000, 0};
const unsigned CrBellPsa3Code[9] = {992, 320, 320, 320, 320, 320, 320, 4000, 0};
const unsigned CrBellPsa4Code[11] = {992, 320, 320, 320, 320, 320, 320, 320, 320, 4000, 0};
const unsigned CrBellPsa5Code[13] = {992, 320, 320, 320, 320, 320, 320, 320, 320, 320, 320, 4000, 0};

unsigned const* const BellCodeList[8] = {CrBellRingInternal, CrBellRingTrunk, CrBellPsa1Code, CrBellPsa2Code,
                                         CrBellPsa3Code,     CrBellPsa4Code,  CrBellPsa5Code, nullptr};

CrCbmAdmS cbmAdm = {false, {0, 0}, 0, CrCbmAsynchFacadeC::CbmNone};
// Told to each cadence timeout, so a timeout of an earlier job is known.
unsigned cbmJobSerial = 0;

struct CbmTmoS {
    unsigned sigNo;
    unsigned unused4;
    unsigned jobSerial;
};

void report(MaSysSevEnuC::Values severity, unsigned short code, unsigned p1, unsigned p2, unsigned p3)
{
    MaAllAsynchFacadeC::sendErrorReport(severity, code, 0, p1, p2, p3, ArNodeIdC());
}

void bell(bool on) { HdPrtPortAsynchFacadeC::sendAnaFxsGeneralCall(generalCall, on); }

void setIdle()
{
    cbmAdm.jobActive = false;
    cbmAdm.tmoCancelInfo = OseTmoCancelInfo{0, 0};
    cbmAdm.ringStep = 0;
    cbmAdm.bellCode = CrCbmAsynchFacadeC::CbmNone;
}

void requestTimeout(unsigned ms)
{
    auto* tmo = static_cast<CbmTmoS*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(CbmTmoS), CrCbmBellTmoSig));
    if (tmo == nullptr) return;
    tmo->jobSerial = cbmJobSerial;
    OsLibDeviceSynchFacadeC::setTimeout(ms, reinterpret_cast<void**>(&tmo), &cbmAdm.tmoCancelInfo);
}

// Reads one cadence; lookupCode and parseCode are the reports' third
// parameters.
bool loadCadence(int id, char const* key, unsigned* table, unsigned lookupCode, unsigned parseCode)
{
    char value[valueSize];
    memset(value, 0, sizeof value);
    const int found = arLibGetAttributeByFileId(id, '=', "CentralBellRingRhythms", key, value, valueSize);
    if (found != arLibKvpOk) {
        report(MaSysSevEnuC::Error, 20361, static_cast<unsigned>(found), 0, lookupCode);
        return false;
    }
    if (!charArrayToRingCrBellRingArray(value, table)) {
        report(MaSysSevEnuC::Error, 20361, crswi__textWord(value, 0), crswi__textWord(value, 1), parseCode);
        return false;
    }
    return true;
}

}  // namespace

bool charArrayToRingCrBellRingArray(char const* text, unsigned* table)
{
    std::vector<unsigned> numbers;
    const std::string all(text);
    size_t at = all.find_first_not_of(' ');
    while (at != std::string::npos && numbers.size() < CrBellRingArraySize) {
        const size_t end = all.find(' ', at);
        const std::string piece = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        unsigned short number = 0;
        if (!HeapStr(piece.c_str()).toInt(number)) {
            const unsigned index = static_cast<unsigned>(numbers.size());
            if (piece.size() < longPieceLength)
                report(MaSysSevEnuC::Error, 20361, index, 0, 6);
            else
                report(MaSysSevEnuC::Error, 20361, crswi__textWord(piece.c_str(), 0), index, 5);
            return false;
        }
        numbers.push_back(number);
        at = end == std::string::npos ? end : all.find_first_not_of(' ', end);
    }
    if (numbers.size() == CrBellRingArraySize) {
        report(MaSysSevEnuC::Error, 20361, CrBellRingArraySize, 0, 7);
        return false;
    }
    for (unsigned i = 0; i < CrBellRingArraySize; ++i) table[i] = i < numbers.size() ? numbers[i] : 0;
    return true;
}

bool crCbmInitGeneralCallBellAdm()
{
    bool ok = true;
    const std::string path = crswi__localisationPath();
    int id = 0xFFFF;
    if (arLibKeyValueFileOpen(path.c_str(), &id, 0) != arLibKvpOk) {
        report(MaSysSevEnuC::Error, 20361, 65535, 0, 0);
        ok = false;
    } else {
        ok = loadCadence(id, "RingInternalMs", CrBellRingInternal, 2, 1) && ok;
        ok = loadCadence(id, "RingTrunkMs", CrBellRingTrunk, 4, 3) && ok;
        arLibKeyValueFileClose(static_cast<short>(id));
    }
    setIdle();
    return ok;
}

void crCbmStartGeneralCallBellJob(unsigned code)
{
    if (code > CrCbmAsynchFacadeC::CbmPsa5) {
        report(MaSysSevEnuC::Warning, 20121, code, 0, 0);
        return;
    }
    if (cbmAdm.jobActive) crCbmStopGeneralCallBellJob();
    ++cbmJobSerial;
    cbmAdm.jobActive = true;
    cbmAdm.tmoCancelInfo = OseTmoCancelInfo{0, 0};
    cbmAdm.ringStep = 0;
    cbmAdm.bellCode = CrCbmAsynchFacadeC::CbmCodeEnu(code);
    bell(true);
    const unsigned first = BellCodeList[code][0];
    if (first != 0) requestTimeout(first);
}

void crCbmStartGeneralCallBellTmo(SigRec* tmo)
{
    const bool own = OsLibDeviceSynchFacadeC::bufSize(&tmo) >= sizeof(CbmTmoS) &&
                     reinterpret_cast<CbmTmoS*>(tmo)->jobSerial == cbmJobSerial;
    if (!cbmAdm.jobActive || !own) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("crAllMainProc: a bell timeout of no running job ignored\n");
        return;
    }
    cbmAdm.tmoCancelInfo = OseTmoCancelInfo{0, 0};
    unsigned const* table = BellCodeList[cbmAdm.bellCode];
    ++cbmAdm.ringStep;
    if (table[cbmAdm.ringStep] == 0) cbmAdm.ringStep = 0;
    bell(cbmAdm.ringStep % 2 == 0);
    requestTimeout(table[cbmAdm.ringStep]);
}

void crCbmStopGeneralCallBellJob()
{
    const OseTmoCancelInfo pending = cbmAdm.tmoCancelInfo;
    cbmAdm.jobActive = false;
    cbmAdm.ringStep = 0;
    cbmAdm.bellCode = CrCbmAsynchFacadeC::CbmNone;
    bell(false);
    cbmAdm.tmoCancelInfo = OseTmoCancelInfo{0, 0};
    if (!OsLibDeviceSynchFacadeC::tmoIdIsUndef(pending)) {
        OseTmoCancelInfo cancel = pending;
        OsLibDeviceSynchFacadeC::cancelTimeout(&cancel);
    }
}
