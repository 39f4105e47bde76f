// The client's RTP and T.38 operations.

#include "CrDspInterfaceC.h"
#include "CrDspRequest.h"

#include "CrIPInformationC.h"
#include "CrSwiContProcId.h"

bool CrDspInterfaceC::allocIpMedia(CrDspResourceIdC& id, ArMedCodecType codec, bool srtp)
{
    switch (static_cast<unsigned char>(codec)) {
    case ArMedCodecType::G711a:
    case ArMedCodecType::G711u:
        return myAllocResource(id, srtp ? CrDspActionAllocIpMediaG711Srtp : CrDspActionAllocIpMediaG711, anyDsp);
    case ArMedCodecType::G729:
        return myAllocResource(id, srtp ? CrDspActionAllocIpMediaG729Srtp : CrDspActionAllocIpMediaG729, anyDsp);
    case ArMedCodecType::T38: return myAllocResource(id, CrDspActionAllocIpMediaT38, anyDsp);
    default: return false;
    }
}

bool CrDspInterfaceC::connectIpMedia(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                     CrConTimeSlotC const& slotB, unsigned short& slotOut, unsigned char& dspIdOut,
                                     unsigned short& channelOut, CrIPInformationC const& info,
                                     unsigned short echoWord, SmPortReferenceC portRef, unsigned short bChannel)
{
    CrDspRequestC request(CrDspActionConnectIpMedia, const_cast<CrDspResourceIdC*>(&id));
    if (!request.ready()) return false;
    request->timeSlot[0] = &slotA;
    request->timeSlot[1] = &slotB;
    request->controlWord = echoWord;
    request->mediaParameters = const_cast<CrIPInformationC*>(&info);
    request->portReference = static_cast<unsigned short>(portRef);
    request->bChannel = bChannel;
    request->ownerProcess = crSwiContProc_;
    request->signalId1 = static_cast<unsigned short>(portRef);
    request->signalId2 = bChannel;
    if (!request.perform()) return false;
    slotOut = request.answer().slotId;
    dspIdOut = request.answer().dspId;
    channelOut = request.answer().channel;
    return true;
}

bool CrDspInterfaceC::rtpUpdate(CrDspResourceIdC const& id, unsigned short value, crDspToneEnum tone,
                                CrDspRtpDtmfDirEnum direction)
{
    return crDspAsk(CrDspActionRtpUpdate, &id, [&](DspInterfaceRequestRec& request) {
        request.controlWord = value;
        request.tone = tone;
        request.dtmfDirection = direction;
    });
}

bool CrDspInterfaceC::disconnectIpMedia(CrDspResourceIdC const& id) { return myDisconnectResource(id); }
