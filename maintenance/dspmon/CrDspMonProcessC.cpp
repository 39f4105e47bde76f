#include "CrDspMonProcessC.h"

#include "CrDspMonC.h"

#include "CrDspInterfaceC.h"
#include "DlSktAsyncSocketC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "oselthread.h"

CrDspMonLstSktC::CrDspMonLstSktC()
    : DlSkcLstNoForkC(DlTypApplicationPortC(DlTypApplicationPortDspMonitor), 1, DlTypFamilyInternet,
                      DlTypSocketTypeStream, 0)
{
}

DlSkcSrvC* CrDspMonLstSktC::createServer() { return new CrDspMonC(); }

CrDspMonProcessC::CrDspMonProcessC() : ArPrcWatchDogC(ConstStr("crDspMonProc")), myListener(nullptr) {}

// The listener lives as long as the program.
CrDspMonProcessC::~CrDspMonProcessC() = default;

void CrDspMonProcessC::prelude() { myListener = new CrDspMonLstSktC(); }

void CrDspMonProcessC::handleSig(SigRec*& signal)
{
    unsigned const family = signal->sigNo >> 8;
    if (family == 0x47) {
        // Without a session (detectors outlive it) the main loop frees it.
        if (crDspActiveMon != nullptr) crDspActiveMon->handleSig(signal);
        return;
    }
    if (family == 0x5A) {
        if (myListener != nullptr) myListener->handleSig(signal);
        return;
    }
    if (DlSktAsyncSocketC::handleSig(signal)) return;
    ArPrcWatchDogC::handleSig(signal);
}

void crDspMonProc()
{
    CrDspMonProcessC process;
    process.startup();
}

void crDspCreateMonitorThread()
{
    osel_createThread("crDspMonProc", crDspMonProc, 4096, 20, 0, 0, nullptr, &crDspMonProc_, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
}
