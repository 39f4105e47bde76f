#include "CrDspSpiProcessingC.h"

#include "CrDspConInfo.h"
#include "CrDspDataC.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

#include "OsLibDeviceSynchFacadeC.h"

namespace {

const unsigned short spiFunction = 12;

// Word 0's level bits of a player's volume 1 to 8.
unsigned short volumeBits(unsigned char volume)
{
    static const unsigned short bits[] = {0, 0x780, 0x600, 0x480, 0x300, 0x180, 0, 0x2180, 0x2300};
    return volume < sizeof bits / sizeof bits[0] ? bits[volume] : 0;
}

}  // namespace

CrDspSpiProcessingBaseC::CrDspSpiProcessingBaseC(CrDspDataC* owner, CrDspResourceEnumC const& type)
    : CrDspResourceC(type, owner)
{
}

bool CrDspSpiProcessingBaseC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspSpiConInfoC*>(conInfo);
    if (record == nullptr) return false;
    myTimeSlot = record->timeSlot;
    myDirection = record->direction;
    myCodec = record->codec;
    myVolume = record->volume;
    return CrDspResourceC::connect(conInfo);
}

bool CrDspSpiProcessingBaseC::reconnect()
{
    if (!getConnected()) return false;
    allocSig();
    const unsigned short words[] = {
        static_cast<unsigned short>(spiFunction | volumeBits(myVolume)), crDspByteWord(myTimeSlot),
        static_cast<unsigned short>((myCodec & 7) * 0x2000 + myDirection)};
    writeCommand(opcodeSetUp, words, 3, isRecorder() ? nullptr : &myTimeSlot);
    if (crDspTracing()) DISPLAY("ResId %3d, Wave File Recorder reconnection", getId());
    const bool sent = sendCommand();
    if (crDspTracing()) {
        DISPLAY("ResId %3d, SPI connection, Channel %2ld", getId(), static_cast<long>(getChannel()));
        crDspTraceSlot(isRecorder() ? "ResId %3d,   PCM I H8M %01ld.%03ld%s" : "ResId %3d,   PCM O H8M %01ld.%03ld%s",
                       getId(), myTimeSlot);
        DISPLAY("<-----");
    }
    return sent;
}

bool CrDspSpiProcessingBaseC::disconnect()
{
    if (!getConnected()) return true;
    allocSig();
    writeCommand(opcodeRelease, &spiFunction, 1, isRecorder() ? nullptr : &myTimeSlot);
    if (crDspTracing()) DISPLAY("----->");
    const bool sent = sendCommand();
    if (crDspTracing()) {
        DISPLAY("ResId %3d, SPI disconnection, Channel %2ld", getId(), static_cast<long>(getChannel()));
        DISPLAY("<-----");
    }
    myTimeSlot.setUndefined();
    setConnected(false);
    return sent;
}

void CrDspSpiProcessingBaseC::display() const
{
    char const* first = heading();
    if (!getConnected() || first == nullptr) return;
    sendToDspMon("%s", first);
    sendToDspMon("SPI Resource %d, Resource Id %d, DspId %d, Dsp Channel %d", 1, getId(), getDspId(), getChannel());
    sendToDspMon(isRecorder() ? "Pcm In-H8M %01d.%03d%s" : "Pcm Out-H8M %01d.%03d%s", myTimeSlot.highway(),
                 myTimeSlot.slot(), crDspModeSuffix(myTimeSlot));
}

unsigned short CrDspSpiProcessingBaseC::getSlotId() const
{
    return static_cast<unsigned short>(getOwner()->getDspLocation());
}

unsigned CrDspSpiProcessingBaseC::getDspProcId() const { return static_cast<unsigned>(getOwner()->getDspProcId()); }

unsigned long long CrDspSpiProcessingBaseC::getDspDevPtr() const { return getOwner()->getDspPtr(); }

CrDspSpiG729G711ProcessingC::CrDspSpiG729G711ProcessingC(CrDspDataC* owner)
    : CrDspSpiProcessingBaseC(owner, CrDspResourceEnumC::WaveG729G711)
{
}

char const* CrDspSpiG729G711ProcessingC::heading() const
{
    return "--------------------------SPI Processing (G.729/G.711)--------------------------";
}

CrDspSpiG729ProcessingC::CrDspSpiG729ProcessingC(CrDspDataC* owner)
    : CrDspSpiProcessingBaseC(owner, CrDspResourceEnumC::WaveG729)
{
}

char const* CrDspSpiG729ProcessingC::heading() const
{
    return "-----------------------------SPI Processing (G.729)-----------------------------";
}

CrDspSpiG711ProcessingC::CrDspSpiG711ProcessingC(CrDspDataC* owner)
    : CrDspSpiProcessingBaseC(owner, CrDspResourceEnumC::WaveG711)
{
}

char const* CrDspSpiG711ProcessingC::heading() const
{
    return "-----------------------------SPI Processing (G.711)-----------------------------";
}

CrDspFpgaSpiProcessingC::CrDspFpgaSpiProcessingC(CrDspDataC* owner)
    : CrDspSpiProcessingBaseC(owner, CrDspResourceEnumC::WaveG711)
{
}

bool CrDspFpgaSpiProcessingC::reconnect()
{
    auto* setUp = static_cast<DspFpgaSpiSetUpRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspFpgaSpiSetUpRec), DspFpgaSpiSetUpSig));
    if (setUp == nullptr) return false;
    setUp->dspId = getDspId();
    setUp->dspDevice = getDspDevPtr();
    setUp->channel = getChannel();
    myTimeSlot.toBaseType(setUp->timeSlot);
    setUp->direction = myDirection;
    auto* sig = reinterpret_cast<SigRec*>(setUp);
    return getOwner()->sendDspSignal(sig);
}

bool CrDspFpgaSpiProcessingC::disconnect()
{
    if (!getConnected()) return true;
    myTimeSlot.setUndefined();
    setConnected(false);
    return true;
}
