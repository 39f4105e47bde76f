// The steps every tone kind shares, and the two generators.

#include "CrDspToneResources.h"

#include "CrDspConInfo.h"
#include "CrDspTrace.h"

#include <cstdio>

namespace {

const unsigned short slotWordBase = 0x2000;

const CrDspToneTextsS toneGeneratorTexts = {
    "Tone Generator", "ResId %3d: Tone Generator Disconnect, Channel %2ld",
    "-------------------------------Tone Generator-----------------------------------",
    "Tone Generator Resource %d, Resource Id %d, DspId, %d Dsp Channel %d"};
const CrDspToneTextsS mfToneGeneratorTexts = {
    "MF Tone Generator", "ResId %3d: MF Tone Generator Disconnect, Channel %2ld",
    "-----------------------------MF Tone Generator----------------------------------",
    "MF Tone Generator Resource %d, Resource Id %d, DspId, %d Dsp Channel %d"};

}  // namespace

CrDspToneResourceC::CrDspToneResourceC(CrDspResourceEnumC const& type, CrDspDataC* owner, unsigned function,
                                       CrDspToneTextsS const& texts, bool generator)
    : CrDspResourceC(type, owner), myFunction(function), myTexts(texts), myGenerator(generator)
{
}

unsigned short CrDspToneResourceC::slotWord() const
{
    return static_cast<unsigned short>(myTimeSlot.slot() + myTimeSlot.highway() * 128 + slotWordBase);
}

char const* CrDspToneResourceC::modeSuffix() const
{
    static char const* const suffixes[] = {" ", "L", "H", "B"};
    const unsigned mode = myTimeSlot.nibble();
    return mode < 4 ? suffixes[mode] : " ";
}

bool CrDspToneResourceC::reconnect()
{
    if (!getConnected()) return false;
    allocSig();
    unsigned short words[DspCommandRec::maxWords] = {};
    const unsigned count = setUpWords(words);
    writeCommand(opcodeSetUp, words, count, myGenerator ? &myTimeSlot : nullptr);
    if (crDspTracing()) {
        const long channel = getChannel();
        const long highway = myTimeSlot.highway();
        const long slot = myTimeSlot.slot();
        if (myGenerator) DISPLAY("----->");
        DISPLAY("ResId %3d: %s reconnection", getId(), myTexts.name);
        if (myGenerator)
            DISPLAY("ResId %3d, %s connection, Channel %2ld, Tone %3ld on H8M %01ld.%03ld%s", getId(), myTexts.name,
                    channel, static_cast<long>(traceTone()), highway, slot, modeSuffix());
        else
            DISPLAY("ResId %3d, %s connection, Channel %2ld on H8M %01ld.%03ld%s", getId(), myTexts.name, channel,
                    highway, slot, modeSuffix());
        traceSetUpDetails();
        DISPLAY("<-----");
    }
    return sendCommand();
}

bool CrDspToneResourceC::disconnect()
{
    if (!getConnected()) return true;
    allocSig();
    const unsigned short word = static_cast<unsigned short>(myFunction);
    writeCommand(opcodeRelease, &word, 1, myGenerator ? &myTimeSlot : nullptr);
    if (crDspTracing()) DISPLAY(myTexts.releaseLine, getId(), static_cast<long>(getChannel()));
    resetFields();
    myTimeSlot.setUndefined();
    setConnected(false);
    return sendCommand();
}

void CrDspToneResourceC::display() const
{
    if (!getConnected()) return;
    char details[128];
    displayDetails(details, sizeof details);
    sendToDspMon("%s", myTexts.heading);
    if (myGenerator)
        sendToDspMon(myTexts.title, 1, getId(), getDspId(), getChannel());
    else
        sendToDspMon(myTexts.title, 1, getId(), getChannel());
    sendToDspMon("H8M %01d.%03d%s%s", myTimeSlot.highway(), myTimeSlot.slot(), modeSuffix(), details);
}

void CrDspToneResourceC::displayDetails(char* out, unsigned) const { out[0] = '\0'; }

CrDspToneGeneratorC::CrDspToneGeneratorC(CrDspDataC* owner)
    : CrDspToneResourceC(CrDspResourceEnumC::ToneGenerator, owner, 6, toneGeneratorTexts, true)
{
}

bool CrDspToneGeneratorC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspToneGenConInfoC*>(conInfo);
    if (record == nullptr) return false;
    myTimeSlot = record->timeSlot;
    myTone = record->tone;
    myAttenuation = record->attenuation;
    return CrDspResourceC::connect(conInfo);
}

unsigned CrDspToneGeneratorC::setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const
{
    words[0] = levelWord(6, myAttenuation);
    words[1] = slotWord();
    words[2] = static_cast<unsigned short>(myTone);
    return 3;
}

void CrDspToneGeneratorC::resetFields()
{
    myAttenuation = crDspAttenuationDefault;
    myTone = crDspToneNone;
}

void CrDspToneGeneratorC::displayDetails(char* out, unsigned size) const
{
    snprintf(out, size, " Attenuation %.1fdBm Tone %d", myAttenuation * 0.5, static_cast<int>(myTone));
}

CrDspMFToneGeneratorC::CrDspMFToneGeneratorC(CrDspDataC* owner)
    : CrDspToneResourceC(CrDspResourceEnumC::MFToneGenerator, owner, 20, mfToneGeneratorTexts, true)
{
}

bool CrDspMFToneGeneratorC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspMFToneGenConInfoC*>(conInfo);
    if (record == nullptr) return false;
    myTone = record->tone;
    myTimeSlot = record->timeSlot;
    myMode = record->forward ? 1 : 2;
    return CrDspResourceC::connect(conInfo);
}

unsigned CrDspMFToneGeneratorC::setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const
{
    words[0] = levelWord(20, 9);
    words[1] = slotWord();
    // Only the low four bits of an MF tone reach the DSP.
    words[2] = static_cast<unsigned short>((myTone & 15) << 12 | myMode);
    return 3;
}

void CrDspMFToneGeneratorC::resetFields() { myTone = crDspToneNone; }

void CrDspMFToneGeneratorC::displayDetails(char* out, unsigned size) const
{
    snprintf(out, size, " Tone %d", static_cast<int>(myTone));
}
