// The writers behind the trace levels, and the levels and number of trace
// files kept for the program.

#include "CrMonTraceLevels.h"
#include "CrMonSwitchMonC.h"

#include "CrAcsC.h"
#include "CrConConnectionC.h"
#include "CrConH2MTimeSlotAdminC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrConMgrC.h"
#include "CrSwiMgrC.h"
#include "DspSignals.h"
#include "HdCmpDspDeviceSynchFacadeC.h"
#include "HdCmpQuovaAsynchFacadeC.h"
#include "HdCmpSwitchingDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

namespace {

bool ourTraceLevelArray[CrMonLevelCount] = {};
unsigned short ourNumberOfTraceFiles = 0;

void dspManagerTracing(bool on)
{
    auto* sig = static_cast<SigRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(8, on ? DspSwiMonTracingOnSig : DspSwiMonTracingOffSig));
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crDspManProc, true);
}

}  // namespace

void crmon__switchWriter(unsigned level, bool on)
{
    switch (level) {
    case CrMonLevelSwiMgr: CrSwiMgrC::setTracing(on); break;
    case CrMonLevelConMgr: CrConMgrC::setTracing(on); break;
    case CrMonLevelConns: CrConConnectionC::setTracing(on); break;
    case CrMonLevelAce: CrAcsC::setTracing(on); break;
    case CrMonLevelSwitchingDevice: HdCmpSwitchingDeviceSynchFacadeC::setTracing(on); break;
    case CrMonLevelDsp: dspManagerTracing(on); break;
    case CrMonLevelQuova: HdCmpQuovaAsynchFacadeC::sendSetTracing(on); break;
    case CrMonLevelTimeSlots:
        CrConH8mTimeSlotAdminC::setTracing(on);
        CrConH2MTimeSlotAdminC::setTracing(on);
        break;
    case CrMonLevelDspData: HdCmpDspDeviceSynchFacadeC::setTracing(on); break;
    default: break;
    }
}

bool CrMonSwitchMonC::getTraceIsActive(unsigned level) { return level < CrMonLevelCount && ourTraceLevelArray[level]; }

void CrMonSwitchMonC::setTraceIsActive(unsigned level, bool on)
{
    if (level < CrMonLevelCount) ourTraceLevelArray[level] = on;
}

unsigned char CrMonSwitchMonC::getNumberOfTraceFiles() { return static_cast<unsigned char>(ourNumberOfTraceFiles); }

void CrMonSwitchMonC::setNumberOfTraceFiles(unsigned char count) { ourNumberOfTraceFiles = count; }
