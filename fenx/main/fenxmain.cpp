// fenx, the platform-management gateway: one process on the shared main.

#include "FenxCallBack.h"
#include "FenxContProcC.h"

#include "OsErrDeviceSynchFacadeC.h"
#include "fsEfsVitalFiles.h"
#include "oselmainprogram.h"
#include "oselthread.h"

const char oselProgramName[] = "fenx";

void createClientThreads()
{
    fenxContProc_ = 0;
    osel_createThread("fenxContProc", fenxContProc, 0x8000, 5, 0, 0, nullptr, &fenxContProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
}

void runHook2()
{
    fsEfsCreateVitalDirectoriesAndFiles();
    osErrInitOselErrorOutputDevice();
}
