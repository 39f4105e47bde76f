// The actions of the wave player and recorder channels: allocation by
// codec list or for call recording, and the connects that tell the client
// where the channel lies.

#include "CrDspActions.h"
#include "CrDspManProcC.h"

#include "CrDspConInfo.h"
#include "CrDspSpiProcessingC.h"
#include "CrDspTrace.h"

namespace {

using K = CrDspResourceEnumC;

const unsigned recordDirection = 256;

bool allocList1(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    return crDspAllocKind(manager, request, answer, K::WaveG711) ||
           crDspAllocKind(manager, request, answer, K::WaveG729G711);
}

bool allocCallRecorder(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    if (crDspTracing()) DISPLAY("Trying to allocate a suitable SPI resource for call recording");
    return crDspAllocKind(manager, request, answer, K::WaveG711);
}

bool connectChannel(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer,
                    bool recorder)
{
    CrDspSpiConInfoC conInfo;
    conInfo.timeSlot = crDspRequestSlot(request, recorder ? 1 : 0);
    conInfo.direction = recorder ? recordDirection : 0;
    conInfo.codec = ArMedCodecType(static_cast<unsigned char>(request.codec));
    if (!recorder) conInfo.volume = request.volume;
    const bool connected = crDspConnect(manager, request, conInfo);
    CrDspResourceIdC const* id = request.resourceId;
    auto const* channel = id != nullptr && id->isValid() ? dynamic_cast<CrDspSpiProcessingBaseC*>(id->getValue()) : nullptr;
    if (channel == nullptr) {
        answer.slotId = answer.channel = 0xFFFF;
        return false;
    }
    answer.slotId = channel->getSlotId();
    answer.channel = channel->getChannel();
    answer.dspProcess = channel->getDspProcId();
    answer.dspDevice = reinterpret_cast<void*>(channel->getDspDevPtr());
    return connected;
}

bool connectPlayer(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    return connectChannel(manager, request, answer, false);
}

bool connectRecorder(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    return connectChannel(manager, request, answer, true);
}

const CrDspActionRowS waveRows[] = {
    {CrDspActionAllocWaveList1, allocList1},
    {CrDspActionAllocWaveList2, crDspAlloc<K::WaveG729>},
    {CrDspActionAllocWaveList3, crDspAlloc<K::WaveG729G711>},
    {CrDspActionAllocCallRecorder, allocCallRecorder},
    {CrDspActionConnectWavePlayer, connectPlayer},
    {CrDspActionConnectWaveRecorder, connectRecorder},
};

}  // namespace

const CrDspActionFamilyS crDspWaveActions = crDspActionFamily(waveRows);
