// The audio mixer: the sum of two inputs into one output, one command on
// one conference channel, no tone.

#include "CrDspPartyMixers.h"

#include "CrDspConInfo.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

namespace {

const unsigned short mixFunction = 3;

}  // namespace

CrDspAudioMixerC::CrDspAudioMixerC(CrDspDataC* owner) : CrDspCWIntrusionC(CrDspResourceEnumC::AudioMixer, owner)
{
    myPartyCount = 3;
    myChannelCount = 1;
}

bool CrDspAudioMixerC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspAudioMixerConInfoC*>(conInfo);
    if (record == nullptr || !record->mixOutput.isDefined() || !record->firstInput.isDefined() ||
        !record->secondInput.isDefined())
        return false;
    if (!takeChannels(1, false)) return false;
    myReceive[0] = record->mixOutput;
    myTransmit[1] = record->firstInput;
    myTransmit[2] = record->secondInput;
    return CrDspResourceC::connect(conInfo);
}

bool CrDspAudioMixerC::reconnect()
{
    if (!getConnected()) return false;
    DISPLAY("----->");
    DISPLAY("ResId %3d: Audio mixer reconnection", getId());
    const bool sent = sendCommandOn(
        myChannels[0], opcodeSetUp,
        {mixFunction, crDspByteWord(myReceive[0]), crDspByteWord(myTransmit[1]), crDspByteWord(myTransmit[2])},
        {{0, myReceive[0]}});
    DISPLAY("ResId %3d, Audio Mixer connect", getId());
    crDspTraceSlot("ResId %3d,  Out  H8M %01ld.%03ld%s", getId(), myReceive[0]);
    crDspTraceSlot("ResId %3d,   In H8M %01ld.%03ld%s", getId(), myTransmit[1]);
    crDspTraceSlot("ResId %3d,   In H8M %01ld.%03ld%s", getId(), myTransmit[2]);
    DISPLAY("<-----");
    return sent;
}

bool CrDspAudioMixerC::disconnect()
{
    if (!getConnected()) return true;
    DISPLAY("----->");
    DISPLAY("ResId %3d: Audio mixer disconnection", getId());
    const bool sent = sendCommandOn(myChannels[0], opcodeRelease, {mixFunction}, {{0, myReceive[0]}});
    giveChannel(0);
    setConnected(false);
    for (unsigned j = 0; j < parties; ++j) {
        myTransmit[j].setUndefined();
        myReceive[j].setUndefined();
    }
    DISPLAY("<-----");
    return sent;
}

void CrDspAudioMixerC::display() const
{
    if (!getConnected()) return;
    displayTitle("---------------------------------Audio Mixer------------------------------------",
                 "Audio Mixer Resource %d, Resource Id %d, DspId %d, Dsp Channel %d");
    sendToDspMon("Mixer Out: %01d.%03d%s, In 1: %01d.%03d%s, In 2: %01d.%03d%s", myReceive[0].highway(),
                 myReceive[0].slot(), crDspModeSuffix(myReceive[0]), myTransmit[1].highway(), myTransmit[1].slot(),
                 crDspModeSuffix(myTransmit[1]), myTransmit[2].highway(), myTransmit[2].slot(),
                 crDspModeSuffix(myTransmit[2]));
}
