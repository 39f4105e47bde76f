#include "CrDspDetectorParams.h"

#include <atomic>

namespace {

void none(DspCommandRec*) {}

std::atomic<CrDspDetectorParamsFn> ourDialTone{none};
std::atomic<CrDspDetectorParamsFn> ourCongestionTone{none};

}  // namespace

void crDspSetDetectorParamSources(CrDspDetectorParamsFn dialTone, CrDspDetectorParamsFn congestionTone)
{
    ourDialTone = dialTone != nullptr ? dialTone : none;
    ourCongestionTone = congestionTone != nullptr ? congestionTone : none;
}

void crDspGetDialToneDetParams(DspCommandRec* command) { ourDialTone.load()(command); }

void crDspGetCongestionToneDetParams(DspCommandRec* command) { ourCongestionTone.load()(command); }
