// brol's DSP manager alone on the shared main, with the switching core's
// detector parameters, for the DSP manager's tests.

#include "CrDspManProcC.h"
#include "CrSwiAsynchProxyC.h"

#include "oselmainprogram.h"

const char oselProgramName[] = "brol";

void createClientThreads()
{
    CrSwiAsynchProxyC::provideDspDetectorParams();
    crDspCreateManagerThread();
}
