#include "CrDspAnalogModemC.h"

#include "CrDspConInfo.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

namespace {

const unsigned opcodeUpdateModem = 0x35;
const unsigned short modemFunction = 18;
const unsigned short v42Disconnect = 1;

}  // namespace

CrDspAnalogModemC::CrDspAnalogModemC(CrDspDataC* owner) : CrDspResourceC(CrDspResourceEnumC::AnalogModem, owner) {}

bool CrDspAnalogModemC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspAnalogModemConInfoC*>(conInfo);
    if (record == nullptr) return false;
    myInputSlot = record->inputSlot;
    myOutputSlot = record->outputSlot;
    myIncoming = record->incoming;
    return CrDspResourceC::connect(conInfo);
}

bool CrDspAnalogModemC::reconnect()
{
    if (!getConnected()) return false;
    allocSig();
    const unsigned short words[] = {modemFunction, crDspByteWord(myOutputSlot), crDspByteWord(myInputSlot),
                                    static_cast<unsigned short>(myIncoming ? 0 : 1)};
    writeCommand(opcodeSetUp, words, 4, &myOutputSlot);
    if (crDspTracing()) {
        DISPLAY("ResId %3d: Analog Modem reconnection", getId());
        DISPLAY("ResId %3d,   PCM O/I H8M %01ld.%03ld%s/H8M %01ld.%03ld%s", getId(),
                static_cast<long>(myOutputSlot.highway()), static_cast<long>(myOutputSlot.slot()),
                crDspModeSuffix(myOutputSlot), static_cast<long>(myInputSlot.highway()),
                static_cast<long>(myInputSlot.slot()), crDspModeSuffix(myInputSlot));
        DISPLAY("<-----");
    }
    return sendCommand();
}

bool CrDspAnalogModemC::disconnect()
{
    if (!getConnected()) return true;
    allocSig();
    writeCommand(opcodeRelease, &modemFunction, 1);
    if (crDspTracing()) DISPLAY("ResId %3d: Analog Modem Disconnect, Channel %2ld", getId(), static_cast<long>(getChannel()));
    myInputSlot.setUndefined();
    myOutputSlot.setUndefined();
    myIncoming = false;
    setConnected(false);
    return sendCommand();
}

bool CrDspAnalogModemC::updateAnalogModemDiscV42()
{
    if (!getConnected()) return true;
    allocSig();
    writeCommand(opcodeUpdateModem, &v42Disconnect, 1, &myOutputSlot);
    if (crDspTracing())
        DISPLAY("ResId %3d: Update Analog - Modem V.42 Disconnect, Channel %2ld", getId(), static_cast<long>(getChannel()));
    return sendCommand();
}

void CrDspAnalogModemC::display() const
{
    if (!getConnected()) return;
    sendToDspMon("--------------------------Analog Modem------------------------------");
    sendToDspMon("Ananlog Modem Resource %d, Res Id %d, Dsp Channel %d", 1, getId(), getChannel());
    sendToDspMon("Pcm In-H8M %01d.%03d%s Pcm Out-H8M %01d.%03d%s", myInputSlot.highway(), myInputSlot.slot(),
                 crDspModeSuffix(myInputSlot), myOutputSlot.highway(), myOutputSlot.slot(),
                 crDspModeSuffix(myOutputSlot));
}
