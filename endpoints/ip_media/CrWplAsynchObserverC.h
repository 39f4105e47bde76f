#pragma once
// What the requester of a call recording receives from the wave player:
// 0x3C08 errors and 0x3C09 states, decoded into two handlers that do
// nothing here.

#include "CrWplSignals.h"

#include "ArNodeIdC.h"
#include "SmPortReferenceC.h"

struct SigRec;

class CrWplAsynchObserverC {
public:
    virtual ~CrWplAsynchObserverC() = default;

    virtual void handleCallRecordingErrorNotification(CrWplWavePlayerErrorEnu error, SmPortReferenceC const& portRef,
                                                      unsigned short channel, unsigned int reference) const;
    virtual void handleCallRecordingStateNotification(CrWplWavePlayerStateEnu state, SmPortReferenceC const& portRef,
                                                      unsigned short channel, ArNodeIdC const& node,
                                                      unsigned short fileNumber, unsigned int reference,
                                                      char const* fileName) const;

    // A notification is decoded, freed and true; anything else stays, false.
    bool update(SigRec*& sig) const;
};
