#pragma once
// A worker interface for tests: watches only its command socket, tells its
// creator it is up, and hands every record to handle().

#include "RaloCtrlMainC.h"

class RaloCtrlTestWorker : public RaloCtrlWIfC {
public:
    void SelIni(RaloCtrlMainC* own) override;
    void SelSet(RaloCtrlMainC* own) override;
    // Ends the loop when the receive fails or handle() returns 1.
    int SelIsP(RaloCtrlMainC* own) override;
    void SelIs0(RaloCtrlMainC*) override {}

protected:
    virtual int handle(RaloCtrlMainC* own, const RaloCtrlCmdS* record) = 0;
};
