// The actions of the RTP and T.38 channels: allocations by codec, SRTP and
// the manager's VoIP mode, the IP-media connect that tells the caller where
// the stream runs, and the RTP update.

#include "CrDspActions.h"
#include "CrDspConInfo.h"
#include "CrDspManProcC.h"
#include "CrDspRtpProcessingC.h"
#include "CrDspTrace.h"

#include <cstring>

namespace {

using K = CrDspResourceEnumC;

// Kind first, else kind second (Undef: none).
bool allocEither(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer,
                 K::Values first, K::Values second, char const* line)
{
    if (crDspTracing()) DISPLAY("%s", line);
    if (crDspAllocKind(manager, request, answer, first)) return true;
    return second != K::Undef && crDspAllocKind(manager, request, answer, second);
}

bool allocG711Srtp(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    return allocEither(manager, request, answer, K::RtpG711Srtp, K::RtpG729Srtp,
                       "Trying to allocate a suitable RTP resource for G.711 SRTP");
}

bool allocG711(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    static char const g711[] = "Trying to allocate a suitable RTP resource for G.711";
    switch (static_cast<unsigned char>(manager.getVoIPMode())) {
    case SmVoIPModeTag::G711: return allocEither(manager, request, answer, K::RtpG711, K::Undef, g711);
    case SmVoIPModeTag::G729:
        if (crDspTracing()) DISPLAY("%s", g711);
        return allocEither(manager, request, answer, K::RtpG729, K::Undef,
                           "Trying to allocate a suitable RTP resource for G.729");
    case SmVoIPModeTag::G711Srtp: return allocEither(manager, request, answer, K::RtpG711, K::RtpG711Srtp, g711);
    case SmVoIPModeTag::G729Srtp: return allocEither(manager, request, answer, K::RtpG729, K::RtpG729Srtp, g711);
    default:
        if (crDspTracing()) DISPLAY("%s", g711);
        return false;
    }
}

bool allocG729Srtp(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    return allocEither(manager, request, answer, K::RtpG729Srtp, K::Undef,
                       "Trying to allocate a suitable RTP resource for G.729 SRTP");
}

bool allocG729(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    return allocEither(manager, request, answer, K::RtpG729, K::RtpG729Srtp,
                       "Trying to allocate a suitable RTP resource for G.729");
}

bool connectIpMedia(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec& answer)
{
    answer.dspId = 255;
    answer.slotId = 0xFFFF;
    answer.channel = 0xFFFF;
    if (request.resourceId == nullptr) return false;
    // Without media parameters nothing is connected; the answer still
    // tells where a held resource lies.
    bool connected = false;
    if (request.mediaParameters != nullptr) {
        CrDspIPMediaConInfoC conInfo;
        conInfo.inputSlot = crDspRequestSlot(request, 0);
        conInfo.outputSlot = crDspRequestSlot(request, 1);
        conInfo.valueWord = request.controlWord;
        memcpy(static_cast<void*>(&conInfo.mediaParameters), request.mediaParameters,
               sizeof conInfo.mediaParameters);
        conInfo.portReference = SmPortReferenceC(request.portReference);
        conInfo.bChannel = request.bChannel;
        conInfo.lecTailLength = manager.getLecTailLength();
        conInfo.rtpOption = manager.getRtpOption();
        conInfo.owner = CrDspEventOwnerS{request.ownerProcess, request.signalId1, request.signalId2};
        connected = crDspConnect(manager, request, conInfo);
    }
    CrDspResourceC* resource = request.resourceId->isValid() ? request.resourceId->getValue() : nullptr;
    if (resource == nullptr) return false;
    answer.dspId = resource->getDspId();
    answer.slotId = static_cast<unsigned short>(resource->getOwner()->getDspLocation());
    answer.channel = resource->getChannel();
    return connected;
}

bool rtpUpdate(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    auto* rtp = crDspHeldResource<CrDspRtpProcessingC>(request);
    return rtp != nullptr && rtp->update(request.controlWord, crDspToneEnum(request.tone),
                                         static_cast<CrDspRtpDtmfDirEnum>(request.dtmfDirection));
}

const CrDspActionRowS ipMediaRows[] = {
    {CrDspActionAllocIpMediaG711Srtp, allocG711Srtp},
    {CrDspActionAllocIpMediaG711, allocG711},
    {CrDspActionAllocIpMediaG729Srtp, allocG729Srtp},
    {CrDspActionAllocIpMediaG729, allocG729},
    {CrDspActionConnectIpMedia, connectIpMedia},
    {CrDspActionRtpUpdate, rtpUpdate},
    {CrDspActionAllocIpMediaT38, crDspAlloc<K::T38Processing>},
};

}  // namespace

const CrDspActionFamilyS crDspIpMediaActions = crDspActionFamily(ipMediaRows);
