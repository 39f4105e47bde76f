#include "CrMonSwiMonAsynchObserverC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "SwitchMonRecords.h"

namespace {

const char monitorName[] = "crMonSwitchProc";

void huntMonitor(unsigned sigNo, char const* notFound)
{
    void* huntSig = OsLibDeviceSynchFacadeC::allocSigClear(8, sigNo);
    unsigned tid = 0;
    if (!OsLibDeviceSynchFacadeC::huntWithoutTmo(monitorName, &tid, &huntSig) || tid == 0)
        OsLibDeviceSynchFacadeC::ramlogPrintf("%s", notFound);
    if (huntSig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&huntSig);
}

void answer(unsigned sigNo, unsigned to)
{
    void* sig = OsLibDeviceSynchFacadeC::allocSigClear(8, sigNo);
    if (sig != nullptr) OsLibDeviceSynchFacadeC::send(&sig, to);
}

}  // namespace

void CrMonSwiMonAsynchObserverC::attach() const
{
    huntMonitor(SwitchMonAttachSig, "Could not attach to SwiMonObserver, brol not yet running.\n");
}

void CrMonSwiMonAsynchObserverC::detach() const
{
    huntMonitor(SwitchMonDetachSig, "Could not detach from SwiMonObserver, brol not yet running.\n");
}

bool CrMonSwiMonAsynchObserverC::update(SigRec* sig)
{
    switch (sig->sigNo) {
    case SwitchMonTraceAckSig: hdlTraceAck(); return true;
    case SwitchMonAttachSig:
        answer(SwitchMonAttachSig, OsLibDeviceSynchFacadeC::sender(&sig));
        OsLibDeviceSynchFacadeC::ramlogPrintf("attach to SwiMonObserver.\n");
        return true;
    case SwitchMonDetachSig: answer(SwitchMonDetachSig, OsLibDeviceSynchFacadeC::sender(&sig)); return true;
    default: return false;
    }
}
