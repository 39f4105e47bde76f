#include "RaloContC.h"

#include "RaloContState.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "RaloCtrlC.h"
#include "RaloSignals.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/time.h>
#include <unistd.h>

namespace {

const unsigned heartBeatSig = 0x0471;
const unsigned heartBeatSize = 12;
const unsigned heartBeatMs = 1000;
const unsigned swimonTextSize = 500;
const unsigned hostNameSize = 100;

unsigned family(unsigned sigNo) { return sigNo >> 8; }

}  // namespace

RaloContC::RaloContC()
{
    CrMonSwiMonAsynchObserverC::attach();
    SmSysAsynchObserverC::attach(SmInfoStartupCompleteSig);
    char host[hostNameSize] = {};
    gethostname(host, sizeof host - 1);
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] Host name : %s\n", host);
}

void RaloContC::hdlTraceAck() { CrMonSwiMonAsynchFacadeC::ackTraceSig(); }

void RaloContC::handleStartupComplete()
{
    OsLibDeviceSynchFacadeC::ramlogPrintf("RaloContC::handleStartupComplete\n");
    SmSysAsynchObserverC::detach(SmInfoStartupCompleteSig);
}

void RaloContC::handleUpdateQoSSettings(const ArUpdateQoSSettingsS& settings)
{
    const unsigned char tos = static_cast<unsigned char>((settings.dscp & 0x3F) << 2);
    OsLibDeviceSynchFacadeC::ramlogPrintf("RaloContC::handleUpdateQoSSettings() myDscpValue 0x%02X\n", tos);
    RaloCtrlC::ConfigTosByte(0, tos);
}

void RaloContC::swimonPrintf(const char* format, ...)
{
    char text[swimonTextSize];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    CrMonSwiMonAsynchFacadeC::sendDspInfo(text);
}

void RaloContC::monitorTraceFunc(const char* text) { CrMonSwiMonAsynchFacadeC::sendDspInfo(text); }

void RaloContC::traceTime()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    tm local{};
    const time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    char stamp[25] = {};
    strftime(stamp, sizeof stamp, "%d.%m.%y  %H:%M:%S", &local);
    swimonPrintf("==>  handleSig START  %s us=%u", stamp, static_cast<unsigned>(now.tv_usec));
}

bool RaloContC::handleSig(SigRec*& sig)
{
    if (sig != nullptr && family(sig->sigNo) == 0xE2 && sig->sigNo != raloSigNo(RaloCommandDone) && swiMonTracing_)
        traceTime();
    if (sig == nullptr) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] (inSigP == NULL)\n");
        return false;
    }
    const unsigned sender = OsLibDeviceSynchFacadeC::sender(&sig);
    if (!ourTavikMediaProxyStarted) startProxy();
    if (sig->sigNo == SwitchMonAttachSig)
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] (inSigP == SwitchMonAttachObserver)\n");
    bool handled = true;
    switch (family(sig->sigNo)) {
    case 0x04:
        if (sig->sigNo == heartBeatSig) handleHeartBeat(sig);
        break;
    case 0xE2: handleRequest(sig, sender); break;
    default: {
        handled = CrMonSwiMonAsynchObserverC::update(sig);
        if (!handled) handled = SmSysAsynchObserverC::update(sig);
    }
    }
    if (!handled) OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] return(false)\n");
    return handled;
}

void RaloContC::startProxy()
{
    createCallBackThread();
    if (!RaloCtrlC::Start("/home/orbalin/sw", "/home/orbalin/sw/lm")) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] (RaloCtrlC::Start() == false)\n");
        return;
    }
    SmSysAsynchObserverC::attach(SmSysUpdateQoSSettingsSig);
    RaloContPid = OsLibDeviceSynchFacadeC::getCurrentPid();
    ourTavikMediaProxyStarted = 1;
    startRaloHeartBeat(0);
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] HeartBeat starts\n");
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] (RaloCtrlC::Start() == true)\n");
}

void RaloContC::startRaloHeartBeat(unsigned count)
{
    heartBeat_ = OseTmoCancelInfo{};
    if (!ourTavikMediaProxyStarted) return;
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(heartBeatSize, heartBeatSig);
    if (sig == nullptr) return;
    const uint32_t next = htonl(count + 1);
    memcpy(static_cast<unsigned char*>(sig) + 8, &next, sizeof next);
    OsLibDeviceSynchFacadeC::setTimeout(heartBeatMs, &sig, &heartBeat_);
}

void RaloContC::handleHeartBeat(SigRec* sig)
{
    if (!ourTavikMediaProxyStarted) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] Media Proxy NOT (yet) started  \n");
        return;
    }
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) < heartBeatSize) return;
    uint32_t count = 0;
    memcpy(&count, reinterpret_cast<const unsigned char*>(sig) + 8, sizeof count);
    count = ntohl(count);
    if (count <= 4) OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] HeartBeat %2i\n", static_cast<int>(count));
    if (count == 5 || count == 20)
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] HeartBeat %2i ...\n", static_cast<int>(count));
    startRaloHeartBeat(count);
    RaloCtrlC::HeartBeat(0, count);
}

void RaloContC::createCallBackThread()
{
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] Create call back thread\n");
    const unsigned pid = OsLibDeviceSynchFacadeC::createProcess(OS_PRI_PROC, "raloCallBackProc", raloCallBackProc,
                                                                4096, 5, 0, 0, nullptr, 0, 0);
    RaloCallBackPid = pid;
    OsLibDeviceSynchFacadeC::startProcess(pid);
}
