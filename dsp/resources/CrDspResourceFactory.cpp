#include "CrDspResourceFactory.h"

#include "CrDspToneResources.h"

namespace {

template <typename T>
CrDspResourceC* make(CrDspDataC* owner)
{
    return new T(owner);
}

using K = CrDspResourceEnumC;

const CrDspCreationRowS rows[] = {
    {K::ToneGenerator, &DspRegisterRec::toneGenerators, make<CrDspToneGeneratorC>},
    {K::ToneDetector, &DspRegisterRec::toneDetectors, make<CrDspToneDetectorC>},
    {K::DialToneDetector, &DspRegisterRec::dialToneDetectors, make<CrDspDialToneDetectorC>},
    {K::CongToneDetector, &DspRegisterRec::congToneDetectors, make<CrDspCongToneDetectorC>},
    {K::RobustToneDetector, &DspRegisterRec::robustToneDetectors, make<CrDspRobustToneDetectorC>},
    {K::DualToneDetector, &DspRegisterRec::dualToneDetectors, make<CrDspDualToneDetectorC>},
    {K::MFToneGenerator, &DspRegisterRec::mfToneGenerators, make<CrDspMFToneGeneratorC>},
    {K::MFToneDetector, &DspRegisterRec::mfToneDetectors, make<CrDspMFToneDetectorC>},
};

}  // namespace

CrDspCreationRowS const* crDspCreationRow(CrDspResourceEnumC const& type)
{
    for (CrDspCreationRowS const& row : rows)
        if (type == row.type) return &row;
    return nullptr;
}
