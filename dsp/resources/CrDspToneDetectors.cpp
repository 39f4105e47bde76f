// The six tone detectors.

#include "CrDspToneResources.h"

#include "CrDspConInfo.h"
#include "CrDspTrace.h"

#include <cstdio>

namespace {


const CrDspToneTextsS toneDetectorTexts = {
    "Tone Detector", "ResId %3d: Tone Detector Disconnect, Channel %2ld",
    "-------------------------------Tone Detector------------------------------------",
    "Tone Detector Resource %d, Res Id %d, Dsp Channel %d"};
const CrDspToneTextsS robustToneDetectorTexts = {
    "Robust Tone Detector", "ResId %3d:Robust Tone Detector Disconnect, Channel %2ld",
    "---------------------------Robust Tone Detector------------------------------------",
    "Robust Tone Detector Resource %d, Res Id %d, Dsp Channel %d"};
const CrDspToneTextsS dialToneDetectorTexts = {
    "Dial Tone Detector", "ResId %3d: Dial Tone Detector Disconnect, Channel %2ld",
    "-----------------------------Dial Tone Detector---------------------------------",
    "Dial Tone Detector Resource %d, Res Id %d, Dsp Channel %d"};
const CrDspToneTextsS congToneDetectorTexts = {
    "Congestion Tone Detector", "ResId %3d: Congestion Tone Detector Disconnect, Channel %2ld",
    "--------------------------Congestion Tone Detector------------------------------",
    "Congestion Tone Detector Resource %d, Res Id %d, Dsp Channel %d"};
const CrDspToneTextsS dualToneDetectorTexts = {
    "Dual Tone Detector", "ResId %3d: Dual Tone Detector Disconnect, Channel %2ld",
    "--------------------------Dual Tone Detector------------------------------",
    "Dual Tone Detector Resource %d, Res Id %d, Dsp Channel %d"};
const CrDspToneTextsS mfToneDetectorTexts = {
    "MF Tone Detector", "ResId %3d: MF Tone Detector Disconnect, Channel %2ld",
    "------------------------------MF Tone Detector----------------------------------",
    "MF Tone Detector Resource %d, Res Id %d, Dsp Channel %d"};

}  // namespace

void CrDspOwnedDetectorC::takeOwner(CrDspEventOwnerS const& owner)
{
    myOwnerProcess = owner.ownerProcess;
    mySignalId1 = owner.signalId1;
    mySignalId2 = owner.signalId2;
}

void CrDspOwnedDetectorC::resetFields() { takeOwner(CrDspEventOwnerS{0, 0, 0}); }

template <typename Info>
Info* CrDspOwnedDetectorC::takeSlotAndOwner(CrDspResourceConInfoC* conInfo)
{
    auto* info = dynamic_cast<Info*>(conInfo);
    if (info == nullptr) return nullptr;
    myTimeSlot = info->timeSlot;
    takeOwner(info->owner);
    return info;
}

CrDspToneDetectorC::CrDspToneDetectorC(CrDspDataC* owner)
    : CrDspOwnedDetectorC(CrDspResourceEnumC::ToneDetector, owner, 5, toneDetectorTexts, false)
{
}

bool CrDspToneDetectorC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = takeSlotAndOwner<CrDspToneDetConInfoC>(conInfo);
    if (record == nullptr) return false;
    myDetectionFlag = record->detectionFlag;
    return CrDspResourceC::connect(conInfo);
}

unsigned CrDspToneDetectorC::setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const
{
    words[0] = 5;
    words[1] = slotWord();
    words[2] = myDetectionFlag ? 1 : 0;
    return 3;
}

CrDspRobustToneDetectorC::CrDspRobustToneDetectorC(CrDspDataC* owner)
    : CrDspOwnedDetectorC(CrDspResourceEnumC::RobustToneDetector, owner, 10, robustToneDetectorTexts, false)
{
}

bool CrDspRobustToneDetectorC::connect(CrDspResourceConInfoC* conInfo)
{
    if (takeSlotAndOwner<CrDspToneDetConInfoC>(conInfo) == nullptr) return false;
    return CrDspResourceC::connect(conInfo);
}

unsigned CrDspRobustToneDetectorC::setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const
{
    words[0] = 10;
    words[1] = slotWord();
    return 2;
}

CrDspDialToneDetectorC::CrDspDialToneDetectorC(CrDspDataC* owner)
    : CrDspOwnedDetectorC(CrDspResourceEnumC::DialToneDetector, owner, 9, dialToneDetectorTexts, false)
{
}

bool CrDspDialToneDetectorC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = takeSlotAndOwner<CrDspDialToneDetConInfoC>(conInfo);
    if (record == nullptr) return false;
    mySensitivity = record->sensitivity;
    myDetectionParameter = record->detectionParameter;
    return CrDspResourceC::connect(conInfo);
}

unsigned CrDspDialToneDetectorC::setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const
{
    words[0] = levelWord(9, mySensitivity);
    words[1] = slotWord();
    words[2] = 0;
    words[3] = myDetectionParameter;
    return 4;
}

void CrDspDialToneDetectorC::resetFields()
{
    CrDspOwnedDetectorC::resetFields();
    mySensitivity = crDspAttenuationDefault;
}

void CrDspDialToneDetectorC::displayDetails(char* out, unsigned size) const
{
    const int sensitivity = static_cast<signed char>(mySensitivity);
    snprintf(out, size, " Sensitivity %.1fdBm", 7 - (sensitivity - 21) * 0.5);
}

CrDspCongToneDetectorC::CrDspCongToneDetectorC(CrDspDataC* owner)
    : CrDspOwnedDetectorC(CrDspResourceEnumC::CongToneDetector, owner, 16, congToneDetectorTexts, false)
{
}

bool CrDspCongToneDetectorC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = takeSlotAndOwner<CrDspCongToneDetConInfoC>(conInfo);
    if (record == nullptr) return false;
    myBusyToneFlag = record->busyToneFlag;
    myAttenuation = record->attenuation;
    return CrDspResourceC::connect(conInfo);
}

unsigned CrDspCongToneDetectorC::setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const
{
    words[0] = levelWord(16, myAttenuation);
    words[1] = slotWord();
    words[2] = myBusyToneFlag ? 0x8000 : 0;
    return 3;
}

CrDspDualToneDetectorC::CrDspDualToneDetectorC(CrDspDataC* owner)
    : CrDspOwnedDetectorC(CrDspResourceEnumC::DualToneDetector, owner, 15, dualToneDetectorTexts, false)
{
}

bool CrDspDualToneDetectorC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = takeSlotAndOwner<CrDspDualToneDetConInfoC>(conInfo);
    if (record == nullptr) return false;
    myFirstFlag = record->firstFlag;
    mySecondFlag = record->secondFlag;
    return CrDspResourceC::connect(conInfo);
}

unsigned CrDspDualToneDetectorC::setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const
{
    words[0] = 15;
    words[1] = slotWord();
    words[2] = static_cast<unsigned short>(20 | 0x1000 | (myFirstFlag ? 0x100 : 0) | (mySecondFlag ? 0x80 : 0));
    return 3;
}

CrDspMFToneDetectorC::CrDspMFToneDetectorC(CrDspDataC* owner)
    : CrDspToneResourceC(CrDspResourceEnumC::MFToneDetector, owner, 19, mfToneDetectorTexts, false)
{
}

bool CrDspMFToneDetectorC::connect(CrDspResourceConInfoC* conInfo)
{
    auto* record = dynamic_cast<CrDspMFToneDetConInfoC*>(conInfo);
    if (record == nullptr) return false;
    myTimeSlot = record->timeSlot;
    myPortRef = record->portReference;
    myBChannel = record->bChannel;
    const bool lowPower = record->lowPower != 0;
    myMode = record->forward ? 1 : 2;
    myAttenuation = record->forward ? (lowPower ? 20 : 26) : (lowPower ? 28 : 34);
    myLowPowerBit = lowPower ? 8 : 0;
    myDecisionBit = record->decisionValues != 0 ? 4 : 0;
    return CrDspResourceC::connect(conInfo);
}

unsigned CrDspMFToneDetectorC::setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const
{
    words[0] = levelWord(19, myAttenuation);
    words[1] = slotWord();
    words[2] = static_cast<unsigned short>(myLowPowerBit | myDecisionBit | myMode);
    return 3;
}

void CrDspMFToneDetectorC::resetFields() {}

void CrDspMFToneDetectorC::traceSetUpDetails() const
{
    DISPLAY("ResId %3d: MF Tone Detector Attenuation %.1fdBm, Mode: %s", getId(), myAttenuation * 0.5,
            myMode == 1 ? "Forward" : "Backward");
}
