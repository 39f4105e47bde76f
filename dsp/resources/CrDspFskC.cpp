#include "CrDspFskC.h"

#include "CrDspConInfo.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

namespace {

const unsigned short receiverFunction = 13;
const unsigned short senderFunction = 14;
const unsigned short senderLevel = 14 << 6;
const unsigned short onHookTiming = 180;
const unsigned short offHookTiming = 80;
const unsigned short secondFrequency = 0x4000;
const unsigned short messageTiming = 300;

void traceFskConnection(char const* kind, unsigned id, unsigned short channel, CrConTimeSlotC const& slot)
{
    if (!crDspTracing()) return;
    DISPLAY("ResId %3d: %s reconnection", id, kind);
    DISPLAY("ResId %3d, %s connection, Channel %2ld on HW.TS: %01ld.%03ld", id, kind, static_cast<long>(channel),
            static_cast<long>(slot.highway()), static_cast<long>(slot.slot()));
    DISPLAY("<-----");
}

}  // namespace

CrDspFSKReceiverC::CrDspFSKReceiverC(CrDspDataC* owner) : CrDspFskChannelC(CrDspResourceEnumC::FskReceiver, owner) {}

CrDspFSKConInfoC const* CrDspFskChannelC::takeSlot(CrDspResourceConInfoC* conInfo)
{
    auto const* record = dynamic_cast<CrDspFSKConInfoC const*>(conInfo);
    if (record == nullptr) return nullptr;
    myTimeSlot = record->timeSlot;
    myHookState = record->hookState;
    return record;
}

bool CrDspFSKReceiverC::connect(CrDspResourceConInfoC* conInfo)
{
    return takeSlot(conInfo) != nullptr && CrDspResourceC::connect(conInfo);
}

bool CrDspFSKReceiverC::reconnect()
{
    if (!getConnected()) return false;
    allocSig();
    const unsigned short words[] = {receiverFunction, crDspByteWord(myTimeSlot),
                                    static_cast<unsigned short>(myHookState)};
    writeCommand(opcodeSetUp, words, 3);
    traceFskConnection("FSK receiver", getId(), getChannel(), myTimeSlot);
    return sendCommand();
}

bool CrDspFSKReceiverC::disconnect()
{
    if (!getConnected()) return true;
    allocSig();
    writeCommand(opcodeRelease, &receiverFunction, 1);
    if (crDspTracing()) DISPLAY("ResId %3d: FSK Receiver Disconnect, Channel %2ld", getId(), static_cast<long>(getChannel()));
    myTimeSlot.setUndefined();
    setConnected(false);
    return sendCommand();
}

void CrDspFSKReceiverC::display() const
{
    if (!getConnected()) return;
    sendToDspMon("-----------------------------FSK Receiver ------------------------------------");
    sendToDspMon("FSK receiver %d, Resource Id %d, DspId %d, Dsp Channel %d", 1, getId(), getDspId(), getChannel());
    sendToDspMon("Pcm In %01d.%03d%s", myTimeSlot.highway(), myTimeSlot.slot(), crDspModeSuffix(myTimeSlot));
}

CrDspFSKSenderC::CrDspFSKSenderC(CrDspDataC* owner) : CrDspFskChannelC(CrDspResourceEnumC::FskSender, owner) {}

bool CrDspFSKSenderC::connect(CrDspResourceConInfoC* conInfo)
{
    CrDspFSKConInfoC const* record = takeSlot(conInfo);
    if (record == nullptr) return false;
    myFrequency = record->frequency;
    myMessageLength = record->messageLength;
    return CrDspResourceC::connect(conInfo);
}

bool CrDspFSKSenderC::reconnect()
{
    if (!getConnected()) return false;
    allocSig();
    const unsigned short timing = myHookState != 0 ? onHookTiming : offHookTiming;
    const unsigned short words[] = {static_cast<unsigned short>(senderFunction | senderLevel),
                                    crDspByteWord(myTimeSlot),
                                    static_cast<unsigned short>(timing + (myFrequency & 1) * secondFrequency),
                                    messageTiming, myMessageLength};
    writeCommand(opcodeSetUp, words, 5, &myTimeSlot);
    traceFskConnection("FSK sender", getId(), getChannel(), myTimeSlot);
    return sendCommand();
}

bool CrDspFSKSenderC::disconnect()
{
    if (!getConnected()) return true;
    allocSig();
    writeCommand(opcodeRelease, &senderFunction, 1, &myTimeSlot);
    if (crDspTracing()) DISPLAY("ResId %3d: FSK Sender Disconnect, Channel %2ld", getId(), static_cast<long>(getChannel()));
    myTimeSlot.setUndefined();
    myMessageLength = 0;
    setConnected(false);
    return sendCommand();
}

void CrDspFSKSenderC::display() const
{
    if (!getConnected()) return;
    sendToDspMon("-----------------------------FSK Sender ------------------------------------");
    sendToDspMon("FSK sender %d, Resource Id %d, DspId %d, Dsp Channel %d", 1, getId(), getDspId(), getChannel());
    sendToDspMon("Pcm In %01d.%03d%s", myTimeSlot.highway(), myTimeSlot.slot(), crDspModeSuffix(myTimeSlot));
}
