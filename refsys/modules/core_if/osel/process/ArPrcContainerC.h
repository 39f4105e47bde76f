#pragma once
// Base of a program's one container process (the media proxy's, the
// platform gateway's): it neither waits for nor answers the start-up signal
// and asks for no watchdog supervision, as nothing starts or watches it.

#include "ArPrcWatchDogC.h"

class ArPrcContainerC : public ArPrcWatchDogC {
public:
    using ArPrcWatchDogC::ArPrcWatchDogC;

    void requestWDogSupervision() const override {}
    void waitForStartUp(ModTaskInitSignalRec*&) override {}
    void confirmStartUp(ModTaskInitSignalRec*&) const override {}
};
