#pragma once
// The DSP's temperature sensor and general-purpose output: one command
// each, used while allocated and never connected.

#include "CrDspResourceC.h"

struct CrDspResourcePoolC;
struct DspReplyRec;

// A reading of the sensor, to the process that asked for it; host order.
enum : unsigned { DspTempSensorValueSig = 0x470C };

struct DspTempSensorValueRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned short resourceId;
    unsigned short reading;  // bit 15 an error, bits 9-0 the value
};
static_assert(sizeof(DspTempSensorValueRec) == 12, "0x470C");

class CrDspTempSensorC : public CrDspResourceC {
public:
    explicit CrDspTempSensorC(CrDspDataC* owner);

    // Also forgets the requester: a freed sensor reports to nobody.
    bool disconnect() override;
    bool reconnect() override { return false; }
    void display() const override {}

    // The process that gets the next reading; set and read in the
    // manager's thread only.
    void setProcId(unsigned process) { myProcess = process; }
    unsigned getProcId() const { return myProcess; }
    bool readTempSensor();

private:
    unsigned myProcess = 0;
};

class CrDspGPIOC : public CrDspResourceC {
public:
    explicit CrDspGPIOC(CrDspDataC* owner);

    bool disconnect() override { return true; }
    bool reconnect() override { return false; }
    void display() const override {}

    // The value's low byte to the output.
    bool writeToGPIO(unsigned short value);
};

// A reading (reply class 17) to the requester of the DSP's first sensor;
// nothing with bit 12 of the data word or without a requester.
void crDspTemperatureEvent(CrDspResourcePoolC const& sensors, DspReplyRec const& reply);
