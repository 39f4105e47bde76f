#include "SmUtiWatchdogAsynchFacadeC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include "SignalT.h"

#include <cstring>

namespace {

const unsigned watchdogCallingThread = 0xFFFFFFFF;
const unsigned requestSize = 24;
const unsigned requestFlag = 8;
const unsigned requestPriority = 20;
const unsigned answerFlag = 8;
const unsigned checkWantsPriority = 10;
const unsigned confirmPriority = 12;

unsigned char* bytesOf(SigRec* sig) { return reinterpret_cast<unsigned char*>(sig); }

void putPriority(SigRec* sig, unsigned offset, int priority)
{
    const SignalT<int> field(priority);
    memcpy(bytesOf(sig) + offset, &field, sizeof field);
}

}  // namespace

bool SmUtiWatchdogAsynchFacadeC::sendAndWaitWdogSupervisionReq()
{
    const int priority = OsLibDeviceSynchFacadeC::getPrio(watchdogCallingThread);
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSig(requestSize, SmSigWdogSupervisionReq));
    if (sig == nullptr) return false;
    char const* name = osLnhGetProcName(OsLnh_smUtiWdogProc).cstr();
    unsigned tid = 0;
    OsLibDeviceSynchFacadeC::huntWithoutTmo(name, &tid, nullptr);
    if (tid == 0) {
        // The request comes back from the watchdog once it exists; the
        // process's main loop passes it on.
        bytesOf(sig)[requestFlag] = false;
        OsLibDeviceSynchFacadeC::huntWithoutTmo(name, nullptr, reinterpret_cast<void**>(&sig));
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
        return true;
    }
    bytesOf(sig)[requestFlag] = true;
    putPriority(sig, requestPriority, priority);
    if (!OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_smUtiWdogProc, true)) return false;
    SigRec* answer = OsLibDeviceSynchFacadeC::receiveSig(SmSigWdogSupervisionAnswer);
    if (answer == nullptr) return false;
    const bool granted = OsLibDeviceSynchFacadeC::bufSize(&answer) > answerFlag && bytesOf(answer)[answerFlag] != 0;
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return granted;
}

bool SmUtiWatchdogAsynchFacadeC::sendWdogConfirm(SigRec** sig)
{
    if (*sig == nullptr || (*sig)->sigNo != SmSigWdogCheck) return false;
    (*sig)->sigNo = SmSigWdogConfirm;
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(sig);
    if (size >= confirmPriority + 4 && bytesOf(*sig)[checkWantsPriority] != 0) {
        putPriority(*sig, confirmPriority, OsLibDeviceSynchFacadeC::getPrio(watchdogCallingThread));
    }
    return OsLnhDeviceSynchFacadeC::osLnhSend(sig, OsLnh_smUtiWdogProc, true);
}
