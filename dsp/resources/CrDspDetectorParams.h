#pragma once
// The dial tone and congestion tone detector parameters that a DSP's
// activation carries. They are the switching core's settings (read from
// the country's localisation file), which lies above the DSP manager: the
// switching core installs its sources here. Until then the words stay 0.

struct DspCommandRec;

using CrDspDetectorParamsFn = void (*)(DspCommandRec* command);

void crDspSetDetectorParamSources(CrDspDetectorParamsFn dialTone, CrDspDetectorParamsFn congestionTone);

void crDspGetDialToneDetParams(DspCommandRec* command);
void crDspGetCongestionToneDetParams(DspCommandRec* command);
