#include "CrDspInterfaceC.h"
#include "CrDspRequest.h"

std::uint32_t crDspManProc_ = 0;
std::uint32_t crDspMonProc_ = 0;

namespace {

const unsigned char anyDsp = 255;

}  // namespace

CrDspInterfaceC* CrDspInterfaceC::getInstance()
{
    static CrDspInterfaceC myInstance;
    return &myInstance;
}

bool CrDspInterfaceC::myAllocResource(CrDspResourceIdC& id, CrDspInterfaceActionEnu action, unsigned char dsp)
{
    CrDspRequestC request(action, &id);
    if (!request.ready()) return false;
    request->dspIndex = dsp;
    return request.perform();
}

bool CrDspInterfaceC::myDisconnectResource(CrDspResourceIdC const& id)
{
    CrDspRequestC request(CrDspActionDisconnect, const_cast<CrDspResourceIdC*>(&id));
    return request.ready() && request.perform();
}

bool CrDspInterfaceC::deallocResource(CrDspResourceIdC& id)
{
    CrDspRequestC request(CrDspActionDealloc, &id);
    return request.ready() && request.perform();
}

bool CrDspInterfaceC::allocSimpleConnect(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocSimpleConnect, anyDsp);
}

bool CrDspInterfaceC::allocQIRT7SimpleConnect(SmSlotIdC const& slot, CrDspResourceIdC& id)
{
    CrDspRequestC request(CrDspActionAllocQIRT7SimpleConnect, &id);
    if (!request.ready()) return false;
    request->slotId = static_cast<unsigned char>(slot);
    return request.perform();
}

bool CrDspInterfaceC::connectSimpleConnect(CrDspResourceIdC const& id, CrConTimeSlotC const& from,
                                           CrConTimeSlotC const& to, crDspAttenuationEnum attenuation)
{
    CrDspRequestC request(CrDspActionConnectSimpleConnect, const_cast<CrDspResourceIdC*>(&id));
    if (!request.ready()) return false;
    request->timeSlot[0] = &from;
    request->timeSlot[3] = &to;
    request->attenuation = attenuation;
    return request.perform();
}

bool CrDspInterfaceC::disconnectSimpleConnect(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocTempSensor(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocTempSensor, anyDsp);
}

bool CrDspInterfaceC::readTemperatureSensor(CrDspResourceIdC const& id, unsigned process)
{
    // The manager records the requester on its own thread.
    CrDspRequestC request(CrDspActionReadTempSensor, const_cast<CrDspResourceIdC*>(&id));
    if (!request.ready()) return false;
    request->ownerProcess = process;
    return request.perform();
}

bool CrDspInterfaceC::writeToGPIO(unsigned short value)
{
    CrDspResourceIdC gpio;
    if (!myAllocResource(gpio, CrDspActionAllocGpio, anyDsp)) return false;
    bool written = false;
    {
        CrDspRequestC request(CrDspActionWriteGpio, &gpio);
        if (request.ready()) {
            request->gpioValue = value & 0xFF;
            written = request.perform();
        }
    }
    deallocResource(gpio);
    return written;
}
