#include "CrDspDriverSignals.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

DspDriverChannelRec* crDspDriverSignal(CrDspResourceIdC const& id, unsigned sigNo, unsigned size)
{
    auto* sig = static_cast<DspDriverChannelRec*>(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo));
    if (sig == nullptr) return nullptr;
    sig->dspDevice = id.getPlace().dspDevice;
    sig->channel = id.getPlace().channel;
    return sig;
}

void crDspSendToDriver(void* sig, unsigned driver)
{
    if (sig == nullptr) return;
    auto* out = static_cast<SigRec*>(sig);
    OsLnhDeviceSynchFacadeC::osLnhSend(&out, static_cast<OsLnhProcEnu>(driver), true);
}

void crDspStopAtDriver(CrDspResourceIdC const& id, unsigned sigNo, unsigned size)
{
    crDspSendToDriver(crDspDriverSignal(id, sigNo, size), id.getPlace().dspProcess);
}

void crDspDropStale(unsigned sigNo)
{
    while (SigRec* late = OsLibDeviceSynchFacadeC::receiveSigIf(sigNo)) {
        const bool stale = late->sigNo == sigNo;
        if (stale) OsLibDeviceSynchFacadeC::ramlogPrintf("CrDspInterfaceC: dropped a late 0x%04X\n", sigNo);
        OsLibDeviceSynchFacadeC::freeBuf(&late);
        if (!stale) return;  // the shutdown signal
    }
}
