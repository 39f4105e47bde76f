// brol's thread table; the rest of main is the layer's.

#include "CrSwiThreads.h"

#include "oselmainprogram.h"

const char oselProgramName[] = "brol";

void createClientThreads()
{
    crSwiCreateSwitchingThread();
    crSwiCreateAuxiliaryThread();
}
