// The call-back thread that posts the manager's results to raloContProc,
// and the stop of the proxy when raloContProc ends.

#include "RaloContState.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "RaloCtrlC.h"
#include "RaloSignals.h"

#include <cstring>

std::atomic<unsigned char> ourTavikMediaProxyStarted{0};
std::atomic<unsigned char> ourTavikMediaProxyStopped{0};
std::atomic<unsigned> raloCallBackProcUp{0};
std::atomic<unsigned> raloState{RaloStateDisabled};
std::atomic<unsigned> BrolProcId{0};
std::atomic<unsigned> RaloContPid{0};
std::atomic<unsigned> RaloCallBackPid{0};

namespace {

const unsigned pollMs = 40;
const unsigned stopChecks = 300;

void post(const RaloCtrlCmdS* record, unsigned requester, unsigned length)
{
    const unsigned size = length + raloReplySize;
    auto* done = static_cast<RaloCommandDoneS*>(OsLibDeviceSynchFacadeC::allocSigClear(size, raloSigNo(RaloCommandDone)));
    if (done == nullptr) return;
    done->requester = requester;
    done->length = length;
    memcpy(done->reply, record, length);
    OsLibDeviceSynchFacadeC::send(&done, RaloContPid.load());
}

}  // namespace

void raloCallBackProc()
{
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] Start call back thread\n");
    for (;;) {
        if (ourTavikMediaProxyStarted) {
            unsigned requester = 0;
            unsigned length = 0;
            const RaloCtrlCmdS* record = RaloCtrlC::recvCmds(&requester, &length);
            if (record != nullptr) {
                if (length == 0) break;
                post(record, requester, length);
            }
        } else if (!ourTavikMediaProxyStopped) {
            // Not yet started: the proxy is being started by raloContProc.
            OsLibDeviceSynchFacadeC::delay(pollMs);
        }
        if (ourTavikMediaProxyStopped) {
            OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] leave call back thread loop\n");
            break;
        }
    }
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] Stop call back thread\n");
    OsLibDeviceSynchFacadeC::delay(200);
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] Return from call back thread function\n");
    raloCallBackProcUp = 1;
}

void raloStop()
{
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] Stop Media Proxy\n");
    if (!ourTavikMediaProxyStarted) {
        OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] Media Proxy was not started\n");
        return;
    }
    ourTavikMediaProxyStarted = 0;
    ourTavikMediaProxyStopped = 1;
    RaloCtrlC::ShutDown();
    for (unsigned check = 0; check < stopChecks && raloCallBackProcUp == 0; ++check)
        OsLibDeviceSynchFacadeC::delay(pollMs);
    raloCallBackProcUp = 0;
    OsLibDeviceSynchFacadeC::delay(1000);
    OsLibDeviceSynchFacadeC::ramlogPrintf("[RALO] Media Proxy stopped successfully\n");
}
