#include "CrWplAsynchObserverC.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

void CrWplAsynchObserverC::handleCallRecordingErrorNotification(CrWplWavePlayerErrorEnu, SmPortReferenceC const&,
                                                                unsigned short, unsigned int) const
{
}

void CrWplAsynchObserverC::handleCallRecordingStateNotification(CrWplWavePlayerStateEnu, SmPortReferenceC const&,
                                                                unsigned short, ArNodeIdC const&, unsigned short,
                                                                unsigned int, char const*) const
{
}

bool CrWplAsynchObserverC::update(SigRec*& sig) const
{
    if (sig == nullptr) return false;
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    const unsigned sigNo = *reinterpret_cast<unsigned const*>(sig);
    if (sigNo == WavePlayerRecorderErrorSig) {
        if (size >= sizeof(WavePlayerRecorderErrorRec)) {
            auto const* rec = reinterpret_cast<WavePlayerRecorderErrorRec const*>(sig);
            handleCallRecordingErrorNotification(static_cast<CrWplWavePlayerErrorEnu>(unsigned(rec->error)),
                                                 SmPortReferenceC(rec->portRef), rec->channel, rec->reference);
        }
    } else if (sigNo == WavePlayerRecorderStateSig) {
        if (size >= sizeof(WavePlayerRecorderStateRec)) {
            auto const* rec = reinterpret_cast<WavePlayerRecorderStateRec const*>(sig);
            // A name that does not end inside the signal is not read.
            const std::size_t room = size - WavePlayerRecorderStateHeadSize;
            char const* name = memchr(rec->name, '\0', room) != nullptr ? rec->name : "";
            handleCallRecordingStateNotification(static_cast<CrWplWavePlayerStateEnu>(unsigned(rec->state)),
                                                 SmPortReferenceC(rec->portRef), rec->channel,
                                                 ArNodeIdC(rec->node), rec->fileNumber, rec->reference, name);
        }
    } else {
        return false;
    }
    OsLibDeviceSynchFacadeC::freeBuf(&sig);
    return true;
}
