#pragma once
// The DSP monitor process "crDspMonProc": one listener on application port
// 1078 that admits one session at a time; the session's signals, the
// listener's and the socket layer's all run in this thread.

#include "DlSkcLstNoForkC.h"

#include "ArPrcWatchDogC.h"

class CrDspMonLstSktC : public DlSkcLstNoForkC {
public:
    CrDspMonLstSktC();
    DlSkcSrvC* createServer() override;
};

class CrDspMonProcessC : public ArPrcWatchDogC {
public:
    CrDspMonProcessC();
    ~CrDspMonProcessC() override;

    void handleSig(SigRec*& signal) override;
    void prelude() override;

private:
    DlSkcLstC* myListener;
};

// The process body.
void crDspMonProc();
// Creates the thread for a program's thread table.
void crDspCreateMonitorThread();
