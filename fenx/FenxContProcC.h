#pragma once
// The gateway's one kernel process.

#include "ArPrcContainerC.h"

class FenxContC;

class FenxContProcC : public ArPrcContainerC {
public:
    FenxContProcC();
    ~FenxContProcC() override;

    void handleSig(SigRec*& sig) override;
    void init() override;
    void prelude() override;

private:
    // Lives until the program ends.
    FenxContC* cont_ = nullptr;
};

// Body of the thread fenxContProc.
void fenxContProc();
