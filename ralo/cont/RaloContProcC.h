#pragma once
// The media proxy's one kernel process.

#include "ArPrcContainerC.h"

class RaloContC;

class RaloContProcC : public ArPrcContainerC {
public:
    RaloContProcC();
    ~RaloContProcC() override;

    void handleSig(SigRec*& sig) override;
    void init() override;
    void prelude() override;

private:
    // Lives until the program ends.
    RaloContC* cont_ = nullptr;
};

// Body of the thread raloContProc, and its published thread id.
void raloContProc();
extern unsigned raloContProc_;
