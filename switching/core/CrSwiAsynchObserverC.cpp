#include "CrSwiAsynchObserverC.h"

#include "SwitchRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstring>
#include <string>

namespace {

void observerToSwitching(unsigned sigNo)
{
    auto* sig = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocSigClear(8, sigNo));
    if (sig != nullptr) OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_crSwiContProc, true);
}

// The record when the buffer holds it whole; else null, with a ramlog line.
template <typename Rec>
Rec const* wholeRecord(SigRec* sig, unsigned size = sizeof(Rec))
{
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) >= size) return reinterpret_cast<Rec const*>(sig);
    OsLibDeviceSynchFacadeC::ramlogPrintf("CrSwiAsynchObserverC: short signal 0x%x dropped\n", sig->sigNo);
    return nullptr;
}

}  // namespace

void CrSwiAsynchObserverC::attach() const { observerToSwitching(SwitchT38RegisterSig); }

void CrSwiAsynchObserverC::detach() const { observerToSwitching(SwitchT38DeregisterSig); }

bool CrSwiAsynchObserverC::update(SigRec*& sig) const
{
    switch (sig->sigNo) {
    case DspCodeReloadedSig: handleDspCodeReloaded(sig); break;
    case SwitchErrorSig:
        if (auto const* rec = wholeRecord<SwitchErrorRec>(sig, 8 + sizeof(CrConErrorS))) {
            CrConErrorC result;
            result = rec->result;
            handleBrolError(result);
        }
        break;
    case SwitchT38ForcedDisconnectNotifSig:
        if (auto const* rec = wholeRecord<SwitchErrorRec>(sig, 8 + sizeof(CrConErrorS))) hdlT38ForcedDisconnect(rec->result.connId);
        break;
    case SwitchCallRecordingErrorSig:
        if (auto const* rec = wholeRecord<SwitchCallRecordingErrorRec>(sig))
            handleCallRecordingError(rec->result, SmPortReferenceC(rec->portRef),
                                     static_cast<unsigned short>(rec->channel & 0xFFFF), rec->destination);
        break;
    case SwitchCallRecorderStateSig:
        if (auto const* rec = wholeRecord<SwitchCallRecorderStateRec>(sig, switchCallRecorderStateFixedSize)) {
            const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
            const size_t room = size - __builtin_offsetof(SwitchCallRecorderStateRec, fileName);
            const std::string name(rec->fileName, strnlen(rec->fileName, room));
            handleCallRecorderState(CallRecorderStateEnu(unsigned(rec->state)), SmPortReferenceC(rec->portRef),
                                    static_cast<unsigned short>(rec->channel & 0xFFFF), ArNodeIdC(rec->node),
                                    rec->destination, rec->fileIndex, name.c_str());
        }
        break;
    case SwitchFskPacketCompleteSig:
        if (auto const* rec = wholeRecord<SwitchFskPacketCompleteRec>(sig))
            handleFskPacketComplete(SmPortReferenceC(rec->portRef), static_cast<unsigned short>(rec->channel & 0xFFFF),
                                    rec->flag);
        break;
    default: return false;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&sig);
    return true;
}
