#include "CrDspIpMediaProcessingC.h"

#include "CrDspDataC.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

CrDspIpMediaProcessingC::CrDspIpMediaProcessingC(CrDspResourceEnumC const& type, CrDspDataC* owner)
    : CrDspResourceC(type, owner)
{
}

unsigned short CrDspIpMediaProcessingC::getSlotId() const
{
    return static_cast<unsigned short>(getOwner()->getDspLocation());
}

bool CrDspIpMediaProcessingC::release(unsigned short function, bool withSlot, char const* line)
{
    if (crDspTracing()) DISPLAY("----->");
    allocSig();
    writeCommand(opcodeRelease, &function, 1, withSlot ? &myOutputSlot : nullptr);
    const bool sent = sendCommand();
    if (crDspTracing()) {
        DISPLAY(line, getId(), static_cast<long>(getChannel()));
        DISPLAY("<-----");
    }
    myOutputSlot.setUndefined();
    myInputSlot.setUndefined();
    return sent;
}

void CrDspIpMediaProcessingC::tracePcmOutIn() const
{
    DISPLAY("ResId %3d,   PCM O/I H8M %01ld.%03ld%s/H8M %01ld.%03ld%s", getId(),
            static_cast<long>(myOutputSlot.highway()), static_cast<long>(myOutputSlot.slot()),
            crDspModeSuffix(myOutputSlot), static_cast<long>(myInputSlot.highway()),
            static_cast<long>(myInputSlot.slot()), crDspModeSuffix(myInputSlot));
}

bool CrDspIpMediaProcessingC::displayChannel(char const* heading) const
{
    if (!getConnected()) return false;
    sendToDspMon("%s", heading);
    sendToDspMon("RTP Resource %d, Resource Id %d, DspId %d, Dsp Channel %d", 1, getId(), getDspId(), getChannel());
    sendToDspMon("Pcm In-H8M %01d.%03d%s Pcm Out-H8M %01d.%03d%s", myInputSlot.highway(), myInputSlot.slot(),
                 crDspModeSuffix(myInputSlot), myOutputSlot.highway(), myOutputSlot.slot(),
                 crDspModeSuffix(myOutputSlot));
    return true;
}
