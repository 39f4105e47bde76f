#include "CrDspResourceFactory.h"

#include "CrDspAnalogModemC.h"
#include "CrDspConferenceC.h"
#include "CrDspDataC.h"
#include "CrDspDectProcessingC.h"
#include "CrDspFskC.h"
#include "CrDspPartyMixers.h"
#include "CrDspRtpProcessingC.h"
#include "CrDspSensorGpioC.h"
#include "CrDspSimpleConnectC.h"
#include "CrDspSpiProcessingC.h"
#include "CrDspT38ProcessingC.h"
#include "CrDspToneResources.h"

namespace {

template <typename T>
CrDspResourceC* make(CrDspDataC* owner)
{
    return new T(owner);
}

// Kind 13 is the FPGA's channel on the DSPs of resource row 4.
CrDspResourceC* makeWaveG711(CrDspDataC* owner)
{
    if (owner->getResourceMinType() == 4) return new CrDspFpgaSpiProcessingC(owner);
    return new CrDspSpiG711ProcessingC(owner);
}

template <CrDspResourceEnumC::Values kind>
CrDspResourceC* makeRtp(CrDspDataC* owner)
{
    return new CrDspRtpProcessingC(owner, kind);
}

using K = CrDspResourceEnumC;

const CrDspCreationRowS rows[] = {
    {K::Conference, &DspRegisterRec::conferences, make<CrDspConferenceC>, false},
    {K::CallWaiting, &DspRegisterRec::partyMixers, make<CrDspCallWaitingC>, true},
    {K::Intrusion, &DspRegisterRec::partyMixers, make<CrDspIntrusionC>, true},
    {K::AudioMixer, &DspRegisterRec::partyMixers, make<CrDspAudioMixerC>, true},
    {K::DectProcessing, &DspRegisterRec::dectProcessing, make<CrDspDectProcessingC>, false},
    {K::RtpG711, &DspRegisterRec::rtpProcessing, makeRtp<K::RtpG711>, false, false, 10, 0},
    {K::RtpG711Srtp, &DspRegisterRec::rtpProcessing, makeRtp<K::RtpG711Srtp>, false, false, 10, 0},
    {K::RtpG729, &DspRegisterRec::rtpProcessing, makeRtp<K::RtpG729>, false, false, 10, 0},
    {K::RtpG729Srtp, &DspRegisterRec::rtpProcessing, makeRtp<K::RtpG729Srtp>, false, false, 10, 0},
    {K::T38Processing, &DspRegisterRec::t38Processing, make<CrDspT38ProcessingC>, false, false, 3, 1},
    {K::SimpleConnect, &DspRegisterRec::simpleConnects, make<CrDspSimpleConnectC>, false},
    {K::G711RChannel, &DspRegisterRec::g711RChannels, make<CrDspG711RChannelC>, false},
    {K::QIRT7SimpleConnect, &DspRegisterRec::simpleConnects, make<CrDspQIRT7SimpleConnectC>, false},
    {K::ToneGenerator, &DspRegisterRec::toneGenerators, make<CrDspToneGeneratorC>, false},
    {K::ToneDetector, &DspRegisterRec::toneDetectors, make<CrDspToneDetectorC>, false},
    {K::DialToneDetector, &DspRegisterRec::dialToneDetectors, make<CrDspDialToneDetectorC>, false},
    {K::CongToneDetector, &DspRegisterRec::congToneDetectors, make<CrDspCongToneDetectorC>, false},
    {K::RobustToneDetector, &DspRegisterRec::robustToneDetectors, make<CrDspRobustToneDetectorC>, false},
    {K::DualToneDetector, &DspRegisterRec::dualToneDetectors, make<CrDspDualToneDetectorC>, false},
    {K::MFToneGenerator, &DspRegisterRec::mfToneGenerators, make<CrDspMFToneGeneratorC>, false},
    {K::MFToneDetector, &DspRegisterRec::mfToneDetectors, make<CrDspMFToneDetectorC>, false},
    {K::WaveG729G711, &DspRegisterRec::waveChannels, make<CrDspSpiG729G711ProcessingC>, true, true},
    {K::WaveG729, &DspRegisterRec::waveChannels, make<CrDspSpiG729ProcessingC>, true, true},
    {K::WaveG711, &DspRegisterRec::waveChannels, makeWaveG711, true, true},
    {K::TempSensor, nullptr, make<CrDspTempSensorC>, false},
    {K::Gpio, nullptr, make<CrDspGPIOC>, false},
    {K::FskReceiver, &DspRegisterRec::fskReceivers, make<CrDspFSKReceiverC>, false},
    {K::FskSender, &DspRegisterRec::fskSenders, make<CrDspFSKSenderC>, false},
    {K::AnalogModem, &DspRegisterRec::analogModems, make<CrDspAnalogModemC>, false},
};

}  // namespace

CrDspCreationRowS const* crDspCreationRow(CrDspResourceEnumC const& type)
{
    for (CrDspCreationRowS const& row : rows)
        if (type == row.type) return &row;
    return nullptr;
}
