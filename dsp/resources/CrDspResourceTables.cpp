#include "CrDspResourceTables.h"

namespace {

using K = CrDspResourceEnumC;

}  // namespace

// Rows: 0 module types 0 and 1; 1 module type 10; 2 every other case; 3 and
// 4 module type 17, DSP 0 and DSP 2; 5 and 6 module types 40 and 41, DSP 0
// and DSP 2.
const CrDspResourceMinStruct ResMinArray[crDspResMinRows][crDspTableColumns] = {
    {{K::SimpleConnect, 63}, {K::Conference, 4}, {K::CallWaiting, 2}, {K::Intrusion, 4}, {K::ToneDetector, 6},
     {K::ToneGenerator, 21}, {K::DialToneDetector, 4}, {K::WaveG711, 6}, {K::FskReceiver, 2}, {K::FskSender, 2},
     {K::TempSensor, 1}, {K::Gpio, 1}, {K::CongToneDetector, 4}, {K::DualToneDetector, 2}, {K::AudioMixer, 4}},
    {{K::QIRT7SimpleConnect, 8}},
    {},
    {{K::Conference, 10}, {K::CallWaiting, 6}, {K::Intrusion, 10}, {K::ToneDetector, 16}, {K::ToneGenerator, 27},
     {K::DialToneDetector, 2}, {K::FskReceiver, 4}, {K::CongToneDetector, 5}, {K::DualToneDetector, 2},
     {K::AudioMixer, 16}, {K::MFToneGenerator, 10}, {K::MFToneDetector, 10}},
    {{K::WaveG711, 53}},
    {{K::Conference, 10}, {K::CallWaiting, 3}, {K::Intrusion, 4}, {K::AudioMixer, 16}, {K::ToneDetector, 10},
     {K::ToneGenerator, 21}, {K::DialToneDetector, 4}, {K::WaveG711, 7}, {K::FskReceiver, 2}, {K::FskSender, 2},
     {K::CongToneDetector, 4}, {K::DualToneDetector, 2}},
    {{K::WaveG711, 53}},
};

// One row per firmware function 0 to 10 of the software-load request.
const CrDspResourceMinStruct FuncResArray[crDspFuncResRows][crDspTableColumns] = {
    {{K::DectProcessing, 1}},
    {{K::RtpG711, 1}},
    {{K::RtpG729, 1}},
    {{K::RtpG711Srtp, 1}},
    {{K::RtpG729Srtp, 1}},
    {{K::T38Processing, 1}},
    {{K::WaveG711, 1}, {K::ToneDetector, 1}},
    {{K::RobustToneDetector, 1}},
    {{K::AnalogModem, 1}},
    {{K::DialToneDetector, 2}, {K::CongToneDetector, 5}},
    {{K::MFToneDetector, 9}, {K::MFToneGenerator, 9}},
};
