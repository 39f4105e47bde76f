#pragma once
// The harness's thread as the program's main process of the OS layer, for
// code whose buffers and requests are kernel signals: a private kernel
// server must run (the test peers' server) before it is made.
#include "OsLibDeviceSynchFacadeC.h"
#include "oselalarm.h"
#include "oselstartup.h"
#include "oselthread.h"
#include "oselthreaddata.h"

#include <cstdint>
#include <sys/syscall.h>
#include <unistd.h>

inline void fuzzBecomeLayerMain(char const* name)
{
    oselalarm_doStaticInitialisaion();
    oseltd_doStaticInitialisaion();
    oselapi_doStaticInitialisaion();
    osel_setMainPid(static_cast<uint32_t>(syscall(SYS_gettid)));
    osel_createOselMain(name);
    osLibDeviceSynchFacadeInstallHooks();  // as the programs' main does
}

// What came to the harness's process (answers, timeouts) goes.
inline void fuzzDrainOwnQueue()
{
    while (SigRec* signal = OsLibDeviceSynchFacadeC::receiveAllIf())
        OsLibDeviceSynchFacadeC::freeBuf(reinterpret_cast<void**>(&signal));
}
