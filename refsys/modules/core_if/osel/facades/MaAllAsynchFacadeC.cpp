#include "MaAllAsynchFacadeC.h"

#include "MaErrorReportS.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include "oselappname.h"

#include <cstring>

namespace {

const int skippedLevels = 2;
const int chain1Length = 16;
const int chain2Length = 20;
const unsigned listRequestSize = 12;
const unsigned spoolerRequestSize = 8;

enum : unsigned {
    sigActiveAlarmList = 0x3204,
    sigPrintWebStatistics = 0x3207,
    sigClearWebStatistics = 0x3208,
};

void fillCallChains(MaErrorReportS* report)
{
    void* chain1[chain1Length];
    void* chain2[chain2Length];
    OsLibDeviceSynchFacadeC::getPcChain(chain1, chain1Length, skippedLevels);
    OsLibDeviceSynchFacadeC::getPcChain(chain2, chain2Length, skippedLevels);
    memcpy(report->data1, chain1, sizeof report->data1);
    memcpy(report->data2, chain2, sizeof report->data2);
}

bool sendErrorNumberOnly(unsigned size, unsigned signo, OsLnhProcEnu to)
{
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSig(size, signo));
    return sig != nullptr && OsLnhDeviceSynchFacadeC::osLnhSend(&sig, to, true);
}

}  // namespace

bool MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Values severity, unsigned short code, unsigned char arg,
                                         unsigned long long p1, unsigned long long p2, unsigned long long p3,
                                         ArNodeIdC const& node, bool withData, void* const* data1, void* data2)
{
    return sendErrorReport32bit(severity, code, arg, static_cast<unsigned>(p1), static_cast<unsigned>(p2),
                                static_cast<unsigned>(p3), node, withData, data1, data2);
}

bool MaAllAsynchFacadeC::sendErrorReport32bit(MaSysSevEnuC::Values severity, unsigned short code, unsigned char,
                                              unsigned p1, unsigned p2, unsigned p3, ArNodeIdC const& node,
                                              bool withData, void* const* data1, void* data2)
{
    auto* report = static_cast<MaErrorReportS*>(OsLibDeviceSynchFacadeC::allocSig(sizeof(MaErrorReportS),
                                                                                 MaSigErrorReport));
    if (report == nullptr) return false;
    report->severity = severity;
    report->code = code == 0 ? 0xFFFF : code;
    report->skippedLevels = skippedLevels;
    report->param1 = p1;
    report->param2 = p2;
    report->param3 = p3;
    report->node = node;
    memset(report->program, 0, sizeof report->program);
    strncpy(report->program, osLibApplicationName(), sizeof report->program - 1);
    osLibApplicationInfo(&report->entry, &report->textStart, &report->textEnd);
    if (withData) {
        if (data1 != nullptr) memcpy(report->data1, data1, sizeof report->data1);
        if (data2 != nullptr) memcpy(report->data2, data2, sizeof report->data2);
    } else {
        fillCallChains(report);
    }
    report->tid = OsLibDeviceSynchFacadeC::getCurrentPid();
    auto* sig = reinterpret_cast<SigRec*>(report);
    return OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_maErrProc, true);
}

bool MaAllAsynchFacadeC::getActiveAlarms(unsigned char selector)
{
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSig(listRequestSize, sigActiveAlarmList));
    if (sig == nullptr) return false;
    auto* bytes = reinterpret_cast<unsigned char*>(sig);
    bytes[8] = selector;
    bytes[9] = 0;
    return OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_maLstProc, true);
}

bool MaAllAsynchFacadeC::printWebDestinationStatistics()
{
    return sendErrorNumberOnly(spoolerRequestSize, sigPrintWebStatistics, OsLnh_maAlsSpoolerProc);
}

bool MaAllAsynchFacadeC::clearWebDestinationStatistics()
{
    return sendErrorNumberOnly(spoolerRequestSize, sigClearWebStatistics, OsLnh_maAlsSpoolerProc);
}
