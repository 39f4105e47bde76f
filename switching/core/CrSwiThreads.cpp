#include "CrSwiThreads.h"

#include "CrAllMainProcC.h"
#include "CrSwiContProcC.h"

#include "oselthread.h"

std::uint32_t crAllMainProc_ = 0;

void crSwiCreateSwitchingThread()
{
    osel_createThread("crSwiContProc", crSwiContProc, 7268, 6, 0, 0, nullptr, &crSwiContProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
}

void crSwiCreateAuxiliaryThread()
{
    osel_createThread("crAllMainProc", crAllMainProc, 4096, 11, 0, 0, nullptr, &crAllMainProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
}
