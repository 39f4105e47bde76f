#pragma once
// The gateway's one kernel process. Unlike the switching processes it
// neither waits for nor answers the start-up signal and asks for no
// watchdog supervision.

#include "ArPrcWatchDogC.h"

class FenxContC;

class FenxContProcC : public ArPrcWatchDogC {
public:
    FenxContProcC();
    ~FenxContProcC() override;

    void handleSig(SigRec*& sig) override;
    void init() override;
    void prelude() override;
    void requestWDogSupervision() const override;
    void waitForStartUp(ModTaskInitSignalRec*& sig) override;
    void confirmStartUp(ModTaskInitSignalRec*& sig) const override;

private:
    // Lives until the program ends.
    FenxContC* cont_ = nullptr;
};

// Body of the thread fenxContProc.
void fenxContProc();
