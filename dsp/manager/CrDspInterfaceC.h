#pragma once
// The blocking DSP client interface: each operation sends one request to
// crDspManProc and waits up to 5000 ms for its own answer, in the caller's
// thread.

#include "CrDspResourceIdC.h"
#include "DspInterfaceRecords.h"

#include "SmSlotIdC.h"

#include <cstdint>

class CrConTimeSlotC;

// Process ids of crDspManProc and crDspMonProc, set when the program
// creates the threads (0 until then, and 0 for a thread it does not have).
extern std::uint32_t crDspManProc_;
extern std::uint32_t crDspMonProc_;

class CrDspInterfaceC {
public:
    static const unsigned answerLimitMs = 5000;

    static CrDspInterfaceC* getInstance();

    bool deallocResource(CrDspResourceIdC& id);
    bool allocSimpleConnect(CrDspResourceIdC& id);
    bool allocQIRT7SimpleConnect(SmSlotIdC const& slot, CrDspResourceIdC& id);
    bool connectSimpleConnect(CrDspResourceIdC const& id, CrConTimeSlotC const& from, CrConTimeSlotC const& to,
                              crDspAttenuationEnum attenuation);
    bool disconnectSimpleConnect(CrDspResourceIdC const& id);
    bool allocTempSensor(CrDspResourceIdC& id);
    // The value goes later as 0x470C to process.
    bool readTemperatureSensor(CrDspResourceIdC const& id, unsigned process);
    // Takes a GPIO, writes the value's low byte, frees it.
    bool writeToGPIO(unsigned short value);

private:
    CrDspInterfaceC() = default;
    bool myAllocResource(CrDspResourceIdC& id, CrDspInterfaceActionEnu action, unsigned char dsp);
    bool myDisconnectResource(CrDspResourceIdC const& id);
};
