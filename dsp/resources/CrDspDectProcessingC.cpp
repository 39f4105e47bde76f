#include "CrDspDectProcessingC.h"

#include "CrDspConInfo.h"
#include "CrDspSlotWords.h"
#include "CrDspTrace.h"

namespace {

const unsigned opcodeUpdateDect = 0x33;
const unsigned short simpleConnectFunction = 0;
const unsigned short dectFunction = 1;
// Bit 15 and soft mute on the first word a connect sends.
const unsigned short firstWordBits = 0x9000;

// A half slot of the radio side: mode x 2048, and 0x4000 off the DSP's own
// highways.
unsigned short adpcmWord(CrConTimeSlotC const& slot)
{
    const bool internal = slot.highway() == 4 || slot.highway() == 5;
    return static_cast<unsigned short>(crDspSlotBase(slot) + slot.nibble() * 2048 + (internal ? 0 : 0x4000));
}

}  // namespace

unsigned short CrDspDectProcessingC::ourHomologationWord = 0xFF00;
unsigned short CrDspDectProcessingC::ourTuningWord = 0;

CrDspDectProcessingC::CrDspDectProcessingC(CrDspDataC* owner)
    : CrDspResourceC(CrDspResourceEnumC::DectProcessing, owner)
{
}

bool CrDspDectProcessingC::sendPcmPath(bool setUp)
{
    if (!setUp) return sendCommandOn(getChannel(), opcodeRelease, {simpleConnectFunction});
    return sendCommandOn(getChannel(), opcodeSetUp,
                         {simpleConnectFunction, crDspSlotBase(myVirtualSlot), crDspExternalByteWord(myPcmInput)});
}

bool CrDspDectProcessingC::sendUpdate(unsigned short word)
{
    return sendCommandOn(getChannel(), opcodeUpdateDect, {checkHomologation(word)});
}

bool CrDspDectProcessingC::sendConnection(bool setUp)
{
    const std::vector<std::pair<unsigned, CrConTimeSlotC>> entries = {{0, myAdpcmOutput}, {1, myPcmOutput}};
    if (!setUp) return sendCommandOn(getChannel(), opcodeRelease, {dectFunction}, entries);
    return sendCommandOn(getChannel(), opcodeSetUp,
                         {dectFunction, adpcmWord(myAdpcmOutput), adpcmWord(myAdpcmInput),
                          crDspExternalByteWord(myPcmOutput), crDspSlotBase(myVirtualSlot)},
                         entries);
}

void CrDspDectProcessingC::traceSimple(char const* format) const
{
    CrDspResourceC const* partner = crDspPartner(myPcmPartner);
    CrDspResourceC const& named = partner != nullptr ? *partner : *this;
    DISPLAY(format, named.getId(), static_cast<long>(named.getChannel()));
}

bool CrDspDectProcessingC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspDectConInfoC*>(conInfo);
    if (record == nullptr) return false;
    myAdpcmInput = record->adpcmInput;
    myAdpcmOutput = record->adpcmOutput;
    myPcmInput = record->pcmInput;
    myPcmOutput = record->pcmOutput;
    myControlWord = record->controlWord;
    myFirstControlWord = static_cast<unsigned short>(myControlWord | firstWordBits);
    if (!crDspTakeVirtualSlot(*this, myVirtualSlot)) return false;
    return CrDspResourceC::connect(conInfo);
}

bool CrDspDectProcessingC::reconnect()
{
    if (!getConnected()) return false;
    DISPLAY("ResId %3d, Dect Processing reconnection", getId());
    bool result = true;
    if (crDspPartner(myPcmPartner) != nullptr) {
        if (!myPcmPathFlag) myPcmPathFlag = crDspConnectPartner(myPcmPartner, myPcmInput, myVirtualSlot);
        result = myPcmPathFlag;
    } else {
        result = sendPcmPath(true);
    }
    traceSimple("ResId %3d, Simple connect, Channel %2ld");
    crDspTraceOutIn(crDspPartner(myPcmPartner) != nullptr ? crDspPartner(myPcmPartner)->getId() : getId(),
                    myVirtualSlot, myPcmInput);
    const unsigned short word = myFirstControlWord != 0 ? myFirstControlWord : myControlWord;
    result = sendUpdate(word) && result;
    DISPLAY("ResId %3d: Dect Update, Value - 0x%04lx", getId(), static_cast<unsigned long>(checkHomologation(word)));
    result = sendConnection(true) && result;
    if (crDspTracing()) {
        DISPLAY("ResId %3d, Dect connection, Channel %2ld", getId(), static_cast<long>(getChannel()));
        DISPLAY("ResId %3d, ADPCM O/I H8M %01ld.%03ld%s/H8M %01ld.%03ld%s", getId(),
                static_cast<long>(myAdpcmOutput.highway()), static_cast<long>(myAdpcmOutput.slot()),
                crDspModeSuffix(myAdpcmOutput), static_cast<long>(myAdpcmInput.highway()),
                static_cast<long>(myAdpcmInput.slot()), crDspModeSuffix(myAdpcmInput));
        DISPLAY("ResId %3d,   PCM O/I H8M %01ld.%03ld%s/H8M %01ld.%03ld%s", getId(),
                static_cast<long>(myPcmOutput.highway()), static_cast<long>(myPcmOutput.slot()),
                crDspModeSuffix(myPcmOutput), static_cast<long>(myVirtualSlot.highway()),
                static_cast<long>(myVirtualSlot.slot()), "B");
        DISPLAY("<-----");
    }
    return result;
}

bool CrDspDectProcessingC::changeTone(CrConTimeSlotC const& slot)
{
    if (!getConnected()) return false;
    DISPLAY("----->");
    DISPLAY("ResId %3d: Change Dect Tone, Channel %2ld", getId(), static_cast<long>(getChannel()));
    myPcmInput = slot;
    bool result = true;
    if (CrDspResourceC* partner = crDspPartner(myPcmPartner)) {
        if (myPcmPathFlag) {
            partner->disconnect();
            traceSimple("ResId %3d, Simple disconnect, Channel %2ld");
            myPcmPathFlag = crDspConnectPartner(myPcmPartner, myPcmInput, myVirtualSlot);
            result = myPcmPathFlag;
            traceSimple("ResId %3d, Simple connect, Channel %2ld");
            crDspTraceOutIn(partner->getId(), myVirtualSlot, myPcmInput);
        }
    } else {
        const bool released = sendPcmPath(false);
        traceSimple("ResId %3d, Simple disconnect, Channel %2ld");
        const bool setUp = sendPcmPath(true);
        result = released && setUp;
        traceSimple("ResId %3d, Simple connect, Channel %2ld");
        crDspTraceOutIn(getId(), myVirtualSlot, myPcmInput);
    }
    DISPLAY("<-----");
    return result;
}

bool CrDspDectProcessingC::update(unsigned short controlWord)
{
    if (!getConnected()) return false;
    myFirstControlWord = 0;
    myControlWord = controlWord;
    const bool sent = sendUpdate(controlWord);
    DISPLAY("ResId %3d: Dect Update, Value - 0x%04lx", getId(),
            static_cast<unsigned long>(checkHomologation(controlWord)));
    return sent;
}

bool CrDspDectProcessingC::disconnect()
{
    if (!getConnected()) return true;
    DISPLAY("----->");
    myControlWord = 0;
    myFirstControlWord = 0;
    bool result = sendUpdate(0);
    DISPLAY("ResId %3d, Dect Update, Value - 0x%04lx", getId(), 0ul);
    result = sendConnection(false) && result;
    DISPLAY("ResId %3d, Dect disconnection, Channel %2ld", getId(), static_cast<long>(getChannel()));
    if (CrDspResourceC* partner = crDspPartner(myPcmPartner))
        result = partner->disconnect() && result;
    else
        result = sendPcmPath(false) && result;
    traceSimple("ResId %3d, Simple disconnect, Channel %2ld");
    DISPLAY("<-----");
    crDspGiveVirtualSlot(*this, myVirtualSlot);
    for (CrConTimeSlotC* slot : {&myPcmInput, &myPcmOutput, &myAdpcmInput, &myAdpcmOutput}) slot->setUndefined();
    setConnected(false);
    myPcmPathFlag = false;
    return result;
}

void CrDspDectProcessingC::display() const
{
    if (!getConnected()) return;
    sendToDspMon("-----------------------------DECT Processing------------------------------------");
    sendToDspMon("DECT Resource %d, Resource Id %d, DspId %d, Dsp Channel %d", 1, getId(), getDspId(), getChannel());
    sendToDspMon("Adpcm In-H8M %01d.%03d%s Adpcm Out-H8M %01d.%03d%s", myAdpcmInput.highway(), myAdpcmInput.slot(),
                 crDspModeSuffix(myAdpcmInput), myAdpcmOutput.highway(), myAdpcmOutput.slot(),
                 crDspModeSuffix(myAdpcmOutput));
    sendToDspMon("Pcm In-H8M %01d.%03d%s Pcm Out-H8M %01d.%03d%s", myPcmInput.highway(), myPcmInput.slot(),
                 crDspModeSuffix(myPcmInput), myPcmOutput.highway(), myPcmOutput.slot(), crDspModeSuffix(myPcmOutput));
    sendToDspMon("Param %04x", myControlWord);
}
