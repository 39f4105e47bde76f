// brol's thread table; the rest of main is the layer's.

#include "CrConMgrStateMachineC.h"
#include "CrDspInterfaceC.h"
#include "CrDspManProcC.h"
#include "CrDspMonProcessC.h"
#include "CrMonSwitchProcC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiThreads.h"
#include "CrWplWavePlayerProcC.h"
#include "DlMonTracer.h"

#include "oselmainprogram.h"

const char oselProgramName[] = "brol";

void createClientThreads()
{
    // Before any process thread runs: the socket layer traces from them.
    dlMonTracerCreate();
    CrSwiAsynchProxyC::provideDspDetectorParams();
    CrConMgrStateMachineC::install();
    crSwiCreateSwitchingThread();
    crDspCreateManagerThread();
    crMonCreateSwitchThread();
    crDspCreateMonitorThread();
    crSwiCreateAuxiliaryThread();
    crWplCreateWavePlayerThread();
}
