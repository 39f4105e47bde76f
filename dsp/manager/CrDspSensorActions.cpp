// The actions of the temperature sensor, the GPIO, the FSK receiver and
// sender and the analog modem.

#include "CrDspActions.h"
#include "CrDspManProcC.h"

#include "CrDspAnalogModemC.h"
#include "CrDspConInfo.h"
#include "CrDspFskC.h"
#include "CrDspSensorGpioC.h"

namespace {

using K = CrDspResourceEnumC;

bool readSensor(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    auto* sensor = crDspHeldResource<CrDspTempSensorC>(request);
    if (sensor == nullptr) return false;
    // The requester comes with the request: only this thread writes it.
    sensor->setProcId(request.ownerProcess);
    return sensor->readTempSensor();
}

bool writeGpio(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    auto* gpio = crDspHeldResource<CrDspGPIOC>(request);
    return gpio != nullptr && gpio->writeToGPIO(request.gpioValue);
}

bool connectFsk(CrDspManProcC& manager, DspInterfaceRequestRec const& request, bool sender)
{
    CrDspFSKConInfoC conInfo;
    conInfo.timeSlot = crDspRequestSlot(request, 0);
    conInfo.hookState = request.fskHookState;
    conInfo.frequency = sender ? request.fskFrequency : 0;
    conInfo.messageLength = sender ? request.fskLength : 0;
    return crDspConnect(manager, request, conInfo);
}

bool connectFskReceiver(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    return connectFsk(manager, request, false);
}

bool connectFskSender(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    return connectFsk(manager, request, true);
}

bool connectModem(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspAnalogModemConInfoC conInfo;
    conInfo.inputSlot = crDspRequestSlot(request, 0);
    conInfo.outputSlot = crDspRequestSlot(request, 3);
    conInfo.incoming = request.flag1 != 0;
    return crDspConnect(manager, request, conInfo);
}

bool updateV42(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    auto* modem = crDspHeldResource<CrDspAnalogModemC>(request);
    return modem != nullptr && modem->updateAnalogModemDiscV42();
}

const CrDspActionRowS sensorRows[] = {
    {CrDspActionAllocTempSensor, crDspAlloc<K::TempSensor>},
    {CrDspActionReadTempSensor, readSensor},
    {CrDspActionAllocGpio, crDspAlloc<K::Gpio>},
    {CrDspActionWriteGpio, writeGpio},
    {CrDspActionAllocFskDemodulator, crDspAlloc<K::FskReceiver>},
    {CrDspActionConnectFskDemodulator, connectFskReceiver},
    {CrDspActionAllocFskSender, crDspAlloc<K::FskSender>},
    {CrDspActionConnectFskSender, connectFskSender},
    {CrDspActionAllocAnalogModem, crDspAlloc<K::AnalogModem>},
    {CrDspActionConnectAnalogModem, connectModem},
    {CrDspActionUpdateDisconnectV42, updateV42},
};

}  // namespace

const CrDspActionFamilyS crDspSensorActions = crDspActionFamily(sensorRows);
