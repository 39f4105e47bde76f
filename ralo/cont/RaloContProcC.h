#pragma once
// The media proxy's one kernel process. It neither waits for nor answers
// the start-up signal and asks for no watchdog supervision.

#include "ArPrcWatchDogC.h"

class RaloContC;

class RaloContProcC : public ArPrcWatchDogC {
public:
    RaloContProcC();
    ~RaloContProcC() override;

    void handleSig(SigRec*& sig) override;
    void init() override;
    void prelude() override;
    void requestWDogSupervision() const override;
    void waitForStartUp(ModTaskInitSignalRec*& sig) override;
    void confirmStartUp(ModTaskInitSignalRec*& sig) const override;

private:
    // Lives until the program ends.
    RaloContC* cont_ = nullptr;
};

// Body of the thread raloContProc, and its published thread id.
void raloContProc();
extern unsigned raloContProc_;
