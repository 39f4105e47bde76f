// The actions of the tone generators and detectors: allocations and
// connects.

#include "CrDspActions.h"
#include "CrDspConInfo.h"
#include "CrDspManProcC.h"

namespace {

using K = CrDspResourceEnumC;

CrDspEventOwnerS ownerOf(DspInterfaceRequestRec const& request)
{
    return CrDspEventOwnerS{request.ownerProcess, request.signalId1, request.signalId2};
}

bool connectToneGen(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspToneGenConInfoC conInfo;
    conInfo.timeSlot = crDspRequestSlot(request, 0);
    conInfo.tone = crDspToneEnum(request.tone);
    conInfo.attenuation = request.attenuation;
    return crDspConnect(manager, request, conInfo);
}

bool connectToneDet(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspToneDetConInfoC conInfo;
    conInfo.timeSlot = crDspRequestSlot(request, 0);
    conInfo.owner = ownerOf(request);
    conInfo.detectionFlag = request.detectorFlag != 0;
    return crDspConnect(manager, request, conInfo);
}

bool connectDialToneDet(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspDialToneDetConInfoC conInfo;
    conInfo.timeSlot = crDspRequestSlot(request, 0);
    conInfo.sensitivity = crDspAttenuationEnum(request.detAttenuation);
    conInfo.detectionParameter = request.controlWord;
    conInfo.owner = ownerOf(request);
    return crDspConnect(manager, request, conInfo);
}

bool connectCongToneDet(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspCongToneDetConInfoC conInfo;
    conInfo.timeSlot = crDspRequestSlot(request, 0);
    conInfo.busyToneFlag = request.flag1 != 0;
    conInfo.attenuation = request.attenuation;
    conInfo.owner = ownerOf(request);
    return crDspConnect(manager, request, conInfo);
}

bool connectDualToneDet(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspDualToneDetConInfoC conInfo;
    conInfo.timeSlot = crDspRequestSlot(request, 0);
    conInfo.owner = ownerOf(request);
    conInfo.firstFlag = request.flag1 != 0;
    conInfo.secondFlag = request.flag2 != 0;
    return crDspConnect(manager, request, conInfo);
}

bool connectMFToneGen(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspMFToneGenConInfoC conInfo;
    conInfo.timeSlot = crDspRequestSlot(request, 0);
    conInfo.tone = crDspToneEnum(request.tone);
    conInfo.forward = request.mfFlag != 0;
    return crDspConnect(manager, request, conInfo);
}

bool connectMFToneDet(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspMFToneDetConInfoC conInfo;
    conInfo.timeSlot = crDspRequestSlot(request, 0);
    conInfo.portReference = SmPortReferenceC(request.portReference);
    conInfo.bChannel = request.bChannel;
    conInfo.forward = request.mfFlag != 0;
    conInfo.decisionValues = manager.getMfSendDecisionValues();
    conInfo.lowPower = manager.getMfLowPowerSignal();
    return crDspConnect(manager, request, conInfo);
}

const CrDspActionRowS toneRows[] = {
    {CrDspActionAllocToneGen, crDspAlloc<K::ToneGenerator>},
    {CrDspActionConnectToneGen, connectToneGen},
    {CrDspActionAllocToneDet, crDspAlloc<K::ToneDetector>},
    {CrDspActionAllocRobustToneDet, crDspAlloc<K::RobustToneDetector>},
    {CrDspActionConnectToneDet, connectToneDet},
    {CrDspActionAllocDialToneDet, crDspAlloc<K::DialToneDetector>},
    {CrDspActionConnectDialToneDet, connectDialToneDet},
    {CrDspActionAllocCongToneDet, crDspAlloc<K::CongToneDetector>},
    {CrDspActionConnectCongToneDet, connectCongToneDet},
    {CrDspActionAllocDualToneDet, crDspAlloc<K::DualToneDetector>},
    {CrDspActionConnectDualToneDet, connectDualToneDet},
    {CrDspActionAllocMFToneGen, crDspAlloc<K::MFToneGenerator>},
    {CrDspActionConnectMFToneGen, connectMFToneGen},
    {CrDspActionAllocMFToneDet, crDspAlloc<K::MFToneDetector>},
    {CrDspActionConnectMFToneDet, connectMFToneDet},
};

}  // namespace

const CrDspActionFamilyS crDspToneActions = crDspActionFamily(toneRows);
