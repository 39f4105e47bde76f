// brol's wave player with stand-ins for the switching process
// "crSwiContProc" and the DSP driver "hdIntPrioMediumMsgProc" that hand
// every signal they get on to the test's process "ctl", and a process
// "wplFacadeUser" that starts (0x7701, base name from byte 4) and stops
// (0x7702) a call recording through the facade and prints the
// notifications its observer decodes ("note ..." lines). WPLTEST_CLOCK
// ("YYYYMMDDhhmmss") stops the local clock at that time. File-size limits
// that the test sets end writes short instead of ending the program.

#include "CrSwiThreads.h"
#include "CrWplAsynchFacadeC.h"
#include "CrWplAsynchObserverC.h"
#include "CrWplWavePlayerProcC.h"

#include "ArLibClockHook.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "oselForwardThread.h"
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


class PrintingObserverC : public CrWplAsynchObserverC {
public:
    void handleCallRecordingErrorNotification(CrWplWavePlayerErrorEnu error, SmPortReferenceC const& portRef,
                                              unsigned short channel, unsigned int reference) const override
    {
        printf("note error=%u port=%u channel=%u reference=%u\n", unsigned(error), unsigned(portRef), channel,
               reference);
        fflush(stdout);
    }
    void handleCallRecordingStateNotification(CrWplWavePlayerStateEnu state, SmPortReferenceC const& portRef,
                                              unsigned short channel, ArNodeIdC const& node, unsigned short number,
                                              unsigned int reference, char const* name) const override
    {
        printf("note state=%u port=%u channel=%u node=%u number=%u reference=%u name=%s\n", unsigned(state),
               unsigned(portRef), channel, unsigned(node), number, reference, name);
        fflush(stdout);
    }
};

void facadeUser()
{
    const PrintingObserverC observer;
    for (;;) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveAll();
        if (sig->sigNo == shutdownSig) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return;
        }
        if (observer.update(sig)) continue;
        if (sig->sigNo == 0x7701) {
            char const* name = reinterpret_cast<char const*>(sig) + 4;
            printf("facade start=%d\n", CrWplAsynchFacadeC::sendStartCallRecording(0x0456, 3, name,
                                                                                   ArMedCodecType::G711a, 1, false,
                                                                                   true, 4, 99));
        } else if (sig->sigNo == 0x7702) {
            printf("facade stop=%d\n", CrWplAsynchFacadeC::sendStop(0x0456, 3));
        }
        fflush(stdout);
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
}

}  // namespace

void createClientThreads()
{
    signal(SIGXFSZ, SIG_IGN);
    if (char const* clock = getenv("WPLTEST_CLOCK")) useFixedClock(clock);
    osel_createThread("crSwiContProc", oseltest__forwardToTest, 4096, 6, 0, 0, nullptr, &crSwiContProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
    osel_createThread("hdIntPrioMediumMsgProc", oseltest__forwardToTest, 4096, 6, 0, 0, nullptr, nullptr, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
    crWplCreateWavePlayerThread();
    osel_createThread("wplFacadeUser", facadeUser, 4096, 11, 0, 0, nullptr, nullptr, 0, oselThreadTypeStatic,
                      oselTerminationShutdown);
}
