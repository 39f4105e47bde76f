#pragma once
// The auxiliary main process "crAllMainProc": the DSP temperature sensor,
// the DSP's GPIO output and the general call bell (family 0x1D).

#include "CrDspResourceIdC.h"

#include "ArPrcWatchDogC.h"

#include <memory>

enum CrAllMainSigEnu : unsigned {
    CrAllMainFamily = 0x1D,
    CrAllStartBellSig = 0x1D01,
    CrAllStopBellSig = 0x1D02,
    CrAllAllocTempSensorSig = 0x1D06,
    CrAllDeallocTempSensorSig = 0x1D07,
    CrAllAnswerSig = 0x1D08,
    CrAllReadTempSensorSig = 0x1D09,
    CrAllWriteGpioSig = 0x1D0A,
    CrAllTimerFamily = 0x04,
};

class CrAllMainProcC : public ArPrcWatchDogC {
public:
    CrAllMainProcC();
    ~CrAllMainProcC() override;
    void handleSig(SigRec*& sig) override;
    void init() override;

private:
    bool allocTempSensor();
    bool deallocTempSensor();
    bool readTempSensor(SigRec* sig);
    bool writeGPIO(SigRec* sig);
    void answer(SigRec* request, bool done);

    // The DSP manager holds the sensor's id and clears it when the DSP
    // registers again, which in the program's stop may come after this
    // thread (and this object on its stack) has ended: the id lives on the
    // heap and goes once every thread has ended.
    std::unique_ptr<CrDspResourceIdC> myTempSensorId;
};

// The thread body.
void crAllMainProc();
