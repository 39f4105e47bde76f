// The actions of DECT processing and the simple connects, with the simple
// DECT connect that pairs a simple connect with a G711R channel.

#include "CrDspActions.h"
#include "CrDspConInfo.h"
#include "CrDspDectProcessingC.h"
#include "CrDspManProcC.h"
#include "CrDspSimpleConnectC.h"

namespace {

using K = CrDspResourceEnumC;

bool connectDect(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspDectConInfoC conInfo;
    conInfo.pcmInput = crDspRequestSlot(request, 0);
    conInfo.pcmOutput = crDspRequestSlot(request, 1);
    conInfo.adpcmInput = crDspRequestSlot(request, 6);
    conInfo.adpcmOutput = crDspRequestSlot(request, 7);
    conInfo.controlWord = request.controlWord;
    return crDspConnect(manager, request, conInfo);
}

bool changeDectTone(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    auto* dect = crDspHeldResource<CrDspDectProcessingC>(request);
    return dect != nullptr && dect->changeTone(crDspRequestSlot(request, 0));
}

bool dectUpdateWord(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    auto* dect = crDspHeldResource<CrDspDectProcessingC>(request);
    return dect != nullptr && dect->update(request.controlWord);
}

bool dectUpdate(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    auto* dect = crDspHeldResource<CrDspDectProcessingC>(request);
    return dect != nullptr && dect->update();
}

bool connectSimpleConnect(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspSimpleConnectConInfoC conInfo;
    conInfo.readSlot = crDspRequestSlot(request, 0);
    conInfo.writeSlot = crDspRequestSlot(request, 3);
    conInfo.attenuation = request.attenuation;
    return crDspConnect(manager, request, conInfo);
}

// A G711R channel of the first DSP that has one, and a simple connect of
// that same DSP into the caller's id; without one the channel goes back.
bool allocSimpleDectConnect(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    if (request.resourceId == nullptr || request.resourceId->isValid()) return false;
    CrDspResourceIdC channel;
    if (!manager.allocateResource(K::G711RChannel, channel, CrDspManProcC::anyDsp)) return false;
    const unsigned char dsp = manager.dspIndexOf(channel.getValue()->getOwner());
    if (!manager.allocateResource(K::SimpleConnect, *request.resourceId, dsp)) {
        manager.deallocateResource(channel);
        return false;
    }
    auto* simple = static_cast<CrDspSimpleConnectC*>(request.resourceId->getValue());
    simple->setG711RChannelResId(channel);
    // The channel's holder is the copy the simple connect keeps.
    channel.getValue()->setResourceId(simple->getG711RChannelResId());
    return true;
}

const CrDspActionRowS dectRows[] = {
    {CrDspActionAllocDect, crDspAlloc<K::DectProcessing>},
    {CrDspActionConnectDect, connectDect},
    {CrDspActionChangeDectTone, changeDectTone},
    {CrDspActionDectUpdateWord, dectUpdateWord},
    {CrDspActionDectUpdate, dectUpdate},
    {CrDspActionAllocSimpleConnect, crDspAlloc<K::SimpleConnect>},
    {CrDspActionConnectSimpleConnect, connectSimpleConnect},
    {CrDspActionAllocSimpleDectConnect, allocSimpleDectConnect},
};

}  // namespace

const CrDspActionFamilyS crDspDectActions = crDspActionFamily(dectRows);
