#include "CrSwiMgrC.h"

#include "CrSwiAsynchProxyC.h"

#include "OsLibDeviceSynchFacadeC.h"

std::uint32_t CrSwiMgrC::ourConnectionIdCtr = 0;
std::atomic<bool> CrSwiMgrC::sTracingEnabled{false};
std::atomic<bool> CrSwiMgrC::staMediaProxyUseOn{false};

CrSwiMgrC::CrSwiMgrC(unsigned) : mySatellite(CrSwiAsynchProxyC::localNodeIsSatellite()) {}

void CrSwiMgrC::mediaProxyUseOn(bool on)
{
    staMediaProxyUseOn = on;
    OsLibDeviceSynchFacadeC::ramlogPrintf(on ? "  CrSwiMgrC::mediaProxyUseOn(true);" : "  CrSwiMgrC::mediaProxyUseOn(false);");
}
