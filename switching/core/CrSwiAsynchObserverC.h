#pragma once
// Base of the processes that receive the switching process's notifications:
// failures, call-recorder states and errors, FSK packets, forced T.38
// disconnections and DSP code reloads.

#include "CrConErrorC.h"

struct SigRec;

class CrSwiAsynchObserverC {
public:
    enum CallRecorderStateEnu : unsigned {
        CallRecorderUndefined = 0,
        CallRecorderReady = 1,
        CallRecorderStart = 2,
        CallRecorderRecording = 3,
        CallRecorderFileReady = 4,
        CallRecorderStop = 5,
    };

    virtual ~CrSwiAsynchObserverC() = default;
    virtual void handleBrolError(CrConErrorC const&) const {}
    virtual void hdlT38ForcedDisconnect(unsigned) const {}
    virtual void handleCallRecordingError(CrConErrorS const&, SmPortReferenceC const&, unsigned short,
                                          unsigned) const {}
    virtual void handleCallRecorderState(CallRecorderStateEnu, SmPortReferenceC const&, unsigned short,
                                         ArNodeIdC const&, unsigned, unsigned short, char const*) const {}
    virtual void handleFskPacketComplete(SmPortReferenceC const&, unsigned short, bool) const {}
    virtual void handleDspCodeReloaded(SigRec* const&) const {}

    // Register with the switching process for forced T.38 disconnections.
    void attach() const;
    void detach() const;
    // True when it was a notification: handled and freed.
    bool update(SigRec*& sig) const;
};
