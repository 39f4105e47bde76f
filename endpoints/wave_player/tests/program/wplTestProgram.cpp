// brol's wave player with stand-ins for the switching process
// "crSwiContProc" and the DSP driver "hdIntPrioMediumMsgProc" that hand
// every signal they get on to the test's process "ctl". WPLTEST_CLOCK
// ("YYYYMMDDhhmmss") stops the local clock at that time. File-size limits
// that the test sets end writes short instead of ending the program.

#include "CrSwiThreads.h"
#include "CrWplWavePlayerProcC.h"

#include "ArLibClockHook.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "oselmainprogram.h"
#include "oselthread.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

const char oselProgramName[] = "brol";

namespace {

const unsigned shutdownSig = 0x80000200;
SysDateTimeRec fixedClock{};

void fixedNow(SysDateTimeRec* now) { *now = fixedClock; }

void useFixedClock(char const* text)
{
    unsigned year, month, day, hour, minute, second;
    if (sscanf(text, "%4u%2u%2u%2u%2u%2u", &year, &month, &day, &hour, &minute, &second) != 6) return;
    fixedClock.year = static_cast<unsigned short>(year);
    fixedClock.month = static_cast<unsigned char>(month);
    fixedClock.day = static_cast<unsigned char>(day);
    fixedClock.hour = static_cast<unsigned char>(hour);
    fixedClock.minute = static_cast<unsigned char>(minute);
    fixedClock.second = static_cast<unsigned char>(second);
    arLibSetGetDateTimeHook(fixedNow);
}

void forwardToTest()
{
    unsigned ctl = 0;
    for (;;) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveAll();
        if (sig->sigNo == shutdownSig) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return;
        }
        if (ctl == 0) ctl = OsLibDeviceSynchFacadeC::huntWithTmo("ctl", 5000);
        OsLibDeviceSynchFacadeC::send(&sig, ctl);
        if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
}

}  // namespace

void createClientThreads()
{
    signal(SIGXFSZ, SIG_IGN);
    if (char const* clock = getenv("WPLTEST_CLOCK")) useFixedClock(clock);
    osel_createThread("crSwiContProc", forwardToTest, 4096, 6, 0, 0, nullptr, &crSwiContProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
    osel_createThread("hdIntPrioMediumMsgProc", forwardToTest, 4096, 6, 0, 0, nullptr, nullptr, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
    crWplCreateWavePlayerThread();
}
