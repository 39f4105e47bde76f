#pragma once
// One numbered DSP interface request of the calling thread: built cleared,
// sent to crDspManProc, and answered only by the 0x471C that echoes its
// number; other 0x471C (late answers of earlier requests) are dropped.

#include "DspInterfaceRecords.h"

class CrDspRequestC {
public:
    CrDspRequestC(CrDspInterfaceActionEnu action, CrDspResourceIdC* id);
    ~CrDspRequestC();
    CrDspRequestC(CrDspRequestC const&) = delete;
    CrDspRequestC& operator=(CrDspRequestC const&) = delete;

    bool ready() const { return myRequest != nullptr; }
    DspInterfaceRequestRec* operator->() { return myRequest; }
    // Sends and waits; true when the answer came and its result is 0.
    bool perform();

private:
    DspInterfaceRequestRec* myRequest;
};
