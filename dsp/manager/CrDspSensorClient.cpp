// The DSP client's sensor reading, FSK receiver and sender and analog
// modem operations.

#include "CrDspInterfaceC.h"

#include "CrDspDriverSignals.h"
#include "CrDspRequest.h"
#include "CrDspSensorGpioC.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

namespace {

const unsigned fskParamsSize = 40;
const unsigned fskStopSize = 32;
const unsigned fskMessageSize = 48;
const unsigned fskMessageOffset = 42;
const unsigned short readingError = 0x8000;
const unsigned short readingValue = 0x03FF;

// The driver signal of an FSK connect with the event owner and values.
DspDriverChannelRec* fskSignal(CrDspResourceIdC const& id, unsigned sigNo, unsigned size, unsigned owner,
                               unsigned id1, unsigned id2)
{
    DspDriverChannelRec* sig = crDspDriverSignal(id, sigNo, size);
    if (sig == nullptr) return nullptr;
    sig->signalId1 = id1;
    sig->signalId2 = id2;
    sig->ownerProcess = owner;
    return sig;
}

}  // namespace

bool CrDspInterfaceC::readTemperatureSensor(unsigned short& value)
{
    CrDspResourceIdC sensor;
    if (!allocTempSensor(sensor)) return false;
    crDspDropStale(DspTempSensorValueSig);
    bool read = readTemperatureSensor(sensor, OsLibDeviceSynchFacadeC::getCurrentPid());
    if (read) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveSigTmo(answerLimitMs, DspTempSensorValueSig);
        auto const* reading = reinterpret_cast<DspTempSensorValueRec const*>(sig);
        read = sig != nullptr && sig->sigNo == DspTempSensorValueSig &&
               OsLibDeviceSynchFacadeC::bufSize(&sig) >= sizeof(DspTempSensorValueRec) &&
               (reading->reading & readingError) == 0;
        if (read) value = reading->reading & readingValue;
        if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
    // The manager forgets the requester when it takes the sensor back.
    deallocResource(sensor);
    return read;
}

bool CrDspInterfaceC::allocFskDemodulator(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocFskDemodulator, anyDsp);
}

bool CrDspInterfaceC::connectFskDemodulator(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, unsigned owner,
                                            unsigned id1, unsigned id2, unsigned hookState)
{
    if (!id.isValid()) return false;
    crDspSendToDriver(fskSignal(id, DspFskReceiverParamsSig, fskParamsSize, owner, id1, id2), id.getPlace().dspProcess);
    const bool connected = crDspAsk(CrDspActionConnectFskDemodulator, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[0] = &slot;
        request.fskHookState = hookState;
    });
    if (!connected) crDspStopAtDriver(id, DspFskReceiverStopSig, fskStopSize);
    return connected;
}

bool CrDspInterfaceC::disconnectFskDemodulator(CrDspResourceIdC const& id)
{
    const bool disconnected = myDisconnectResource(id);
    crDspStopAtDriver(id, DspFskReceiverStopSig, fskStopSize);
    return disconnected;
}

bool CrDspInterfaceC::allocFskSender(CrDspResourceIdC& id) { return myAllocResource(id, CrDspActionAllocFskSender, anyDsp); }

bool CrDspInterfaceC::connectFskSender(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, unsigned owner,
                                       unsigned id1, unsigned id2, unsigned short length, unsigned char const* bytes,
                                       unsigned hookState, unsigned frequency)
{
    if (!id.isValid() || (length != 0 && bytes == nullptr)) return false;
    DspDriverChannelRec* message = fskSignal(id, DspFskMessageSig, fskMessageSize + length, owner, id1, id2);
    if (message != nullptr) {
        message->length = length;
        // An empty text may come without bytes at all, and memcpy takes none.
        if (length != 0) memcpy(reinterpret_cast<unsigned char*>(message) + fskMessageOffset, bytes, length);
    }
    crDspSendToDriver(message, id.getPlace().dspProcess);
    const bool connected = crDspAsk(CrDspActionConnectFskSender, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[0] = &slot;
        request.fskHookState = hookState;
        request.fskFrequency = frequency;
        request.fskLength = length;
    });
    if (!connected) crDspStopAtDriver(id, DspFskSenderStopSig, fskStopSize);
    return connected;
}

bool CrDspInterfaceC::disconnectFskSender(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocAnalogModem(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocAnalogModem, anyDsp);
}

bool CrDspInterfaceC::connectAnalogModem(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                         CrConTimeSlotC const& slotB, bool flag)
{
    return crDspAsk(CrDspActionConnectAnalogModem, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[3] = &slotA;
        request.timeSlot[0] = &slotB;
        request.flag1 = flag ? 1 : 0;
    });
}

bool CrDspInterfaceC::updateDisconnectV42(CrDspResourceIdC const& id) { return crDspAsk(CrDspActionUpdateDisconnectV42, &id); }

bool CrDspInterfaceC::disconnectAnalogModem(CrDspResourceIdC const& id) { return myDisconnectResource(id); }
