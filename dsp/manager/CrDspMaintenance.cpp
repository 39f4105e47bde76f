// The DSP monitor's lists and switches, the hardware side's direct read and
// the resource counts the asynchronous facade asks for.

#include "CrDspManProcC.h"

#include "CrDspDectProcessingC.h"
#include "CrDspInterfaceC.h"
#include "CrDspResourceC.h"

#include "HdCmpDspDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <cstring>

namespace {

const unsigned resourceListHeader = offsetof(DspMonResourcesRec, resources);

void sendToMonitor(void* sig)
{
    auto* out = static_cast<SigRec*>(sig);
    OsLnhDeviceSynchFacadeC::osLnhSend(&out, OsLnh_crDspMonProc, true);
}

}  // namespace

void CrDspManProcC::dspList(unsigned requester) const
{
    const auto count = static_cast<unsigned char>(myDspList.size());
    auto* answer =
        static_cast<DspMonDspCountRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspMonDspCountRec), DspMonDspCountSig));
    if (answer == nullptr) return;
    answer->dspCount = count;
    OsLibDeviceSynchFacadeC::send(&answer, requester);
    for (unsigned char index = 0; index < count; ++index) {
        auto* info = static_cast<DspMonDspInfoRec*>(
            OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspMonDspInfoRec), DspMonDspInfoSig));
        if (info == nullptr) return;
        reinterpret_cast<unsigned char*>(info)[dspMonInfoIndexOffset] = index;
        myDspList[index]->getRegistration(info);
        OsLibDeviceSynchFacadeC::send(&info, requester);
    }
}

void CrDspManProcC::resourceList() const
{
    unsigned total = 0;
    for (CrDspDataC const* dsp : myDspList) total += dsp->getTotalResources();
    const unsigned size = resourceListHeader + static_cast<unsigned>(sizeof(CrDspResourceC*)) * total + 8;
    auto* list = static_cast<DspMonResourcesRec*>(OsLibDeviceSynchFacadeC::allocSigClear(size, DspMonResourcesSig));
    if (list == nullptr) return;
    list->dspCount = static_cast<unsigned char>(myDspList.size());
    list->resourceCount = static_cast<unsigned short>(total);
    // The addresses go without gaps behind the header, past the record's
    // one declared entry.
    auto* at = reinterpret_cast<unsigned char*>(list) + resourceListHeader;
    for (CrDspDataC const* dsp : myDspList)
        for (unsigned short i = 0; i < dsp->getTotalResources(); ++i) {
            CrDspResourceC* resource = dsp->getResource(i);
            memcpy(at, &resource, sizeof resource);
            at += sizeof resource;
        }
    sendToMonitor(list);
}

void CrDspManProcC::displayResources() const
{
    for (CrDspDataC const* dsp : myDspList) dsp->displayResources();
}

void CrDspManProcC::dspMemoryReadDirect(SigRec* request)
{
    auto const* direct = reinterpret_cast<DspHwReadDirectRec const*>(request);
    CrDspDataC* dsp = memoryDsp(direct->dspIndex, DspHwReadDirectSig);
    if (dsp == nullptr) return;
    auto* copy = static_cast<DspHwReadDirectRec*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&request)));
    if (copy == nullptr) return;
    copy->slot = static_cast<unsigned char>(HdCmpDspDeviceSynchFacadeC::getSlotId(dsp->getDspPtr()));
    copy->dspDevice = dsp->getDspPtr();
    copy->dspProcess = dsp->getDspProcId();
    auto* out = reinterpret_cast<SigRec*>(copy);
    OsLnhDeviceSynchFacadeC::osLnhSend(&out, dsp->getDspProcId(), true);
}

void CrDspManProcC::dspDectHomologation(DspMonDectHomologationRec const* request) const
{
    using Dect = CrDspDectProcessingC;
    struct SwitchS {
        unsigned char toggle;
        bool (*get)();
        void (*set)(bool);
    };
    const SwitchS switches[] = {{request->softMute, Dect::getSoftMute, Dect::setSoftMute},
                                {request->artificialEcho, Dect::getArtificialEcho, Dect::setArtificialEcho},
                                {request->lineEchoCanceller, Dect::getLineEchoCanceller, Dect::setLineEchoCanceller},
                                {request->echoSuppression, Dect::getEchoSuppression, Dect::setEchoSuppression}};
    for (SwitchS const& one : switches) {
        if (one.toggle == 0) continue;
        one.set(!one.get());
        for (CrDspDataC* dsp : myDspList) dsp->dectHomologation();
    }
    if (request->setTuningWord != 0) {
        Dect::setTuningWord(request->tuningWord);
        for (CrDspDataC* dsp : myDspList) dsp->dectHomologation2();
    }
    auto* answer = static_cast<DspMonDectHomologationRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspMonDectHomologationRec), DspMonDectHomologationAnswerSig));
    if (answer == nullptr) return;
    answer->softMute = Dect::getSoftMute() ? 1 : 0;
    answer->artificialEcho = Dect::getArtificialEcho() ? 1 : 0;
    answer->lineEchoCanceller = Dect::getLineEchoCanceller() ? 1 : 0;
    answer->echoSuppression = Dect::getEchoSuppression() ? 1 : 0;
    answer->tuningWord = Dect::getHomologationWord();
    sendToMonitor(answer);
}

void CrDspManProcC::dspGetResourceCount(DspResourceCountReqRec const* request, unsigned requester) const
{
    auto* answer =
        static_cast<DspResourceCountRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspResourceCountRec), DspResourceCountSig));
    if (answer == nullptr) return;
    answer->dspLocalId = request->dspLocalId;
    answer->location = request->location;
    for (CrDspDataC const* dsp : myDspList) {
        if (dsp->getDspLocalId() != request->dspLocalId ||
            static_cast<unsigned short>(dsp->getDspLocation()) != request->location)
            continue;
        dsp->getResourceCount(answer->resourceCounts);
        break;
    }
    OsLibDeviceSynchFacadeC::send(&answer, requester);
}
