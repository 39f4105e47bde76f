#include "CrDspSensorGpioC.h"

#include "CrDspResourcePoolC.h"
#include "DspSignals.h"

#include "OsLibDeviceSynchFacadeC.h"

namespace {

const unsigned opcodeReadSensor = 0x2E;
const unsigned opcodeWriteGpio = 0x2F;
const unsigned short noReading = 0x1000;

}  // namespace

CrDspTempSensorC::CrDspTempSensorC(CrDspDataC* owner) : CrDspResourceC(CrDspResourceEnumC::TempSensor, owner) {}

bool CrDspTempSensorC::disconnect()
{
    myProcess = 0;
    return true;
}

bool CrDspTempSensorC::readTempSensor() { return sendCommandOn(getChannel(), opcodeReadSensor, {}); }

CrDspGPIOC::CrDspGPIOC(CrDspDataC* owner) : CrDspResourceC(CrDspResourceEnumC::Gpio, owner) {}

bool CrDspGPIOC::writeToGPIO(unsigned short value)
{
    return sendCommandOn(getChannel(), opcodeWriteGpio, {static_cast<unsigned short>(value & 0xFF)});
}

void crDspTemperatureEvent(CrDspResourcePoolC const& sensors, DspReplyRec const& reply)
{
    if (sensors.resources.empty() || (reply.data & noReading) != 0) return;
    auto const* sensor = dynamic_cast<CrDspTempSensorC const*>(sensors.resources.front());
    if (sensor == nullptr || sensor->getProcId() == 0) return;
    auto* value = static_cast<DspTempSensorValueRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspTempSensorValueRec), DspTempSensorValueSig));
    if (value == nullptr) return;
    value->resourceId = sensor->getId();
    value->reading = reply.data;
    OsLibDeviceSynchFacadeC::send(&value, sensor->getProcId());
}
