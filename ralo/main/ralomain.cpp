// ralo, the RTP media proxy: one process on the shared main.

#include "RaloContProcC.h"
#include "RaloCtrlWManC.h"

#include "OsErrDeviceSynchFacadeC.h"
#include "fsEfsVitalFiles.h"
#include "osTrcCopyLogFiles.h"
#include "oselmainprogram.h"
#include "oselthread.h"

const char oselProgramName[] = "ralo";

void createClientThreads()
{
    RaloCtrlWManC::registerKinds();
    raloContProc_ = 0;
    osel_createThread("raloContProc", raloContProc, 0x8000, 5, 0, 0, nullptr, &raloContProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
}

void runHook2()
{
    fsEfsCreateVitalDirectoriesAndFiles();
    osErrInitOselErrorOutputDevice();
    osTrcCheckAndCopyLogFiles();
}
