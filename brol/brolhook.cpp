// brol's start-up hook: vital directories and files (and the platform's
// version report), error output to the ramlog, copies of crash and log
// files.

#include "OsErrDeviceSynchFacadeC.h"
#include "fsEfsVitalFiles.h"
#include "oselmainprogram.h"
#include "osTrcCopyLogFiles.h"

void runHook2()
{
    fsEfsCreateVitalDirectoriesAndFiles();
    osErrInitOselErrorOutputDevice();
    osTrcCheckAndCopyLogFiles();
}
