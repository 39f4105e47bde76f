// The actions of the conference and the party mixers: allocations,
// connects, their tones and the conference's parties.

#include "CrDspActions.h"
#include "CrDspConInfo.h"
#include "CrDspConferenceC.h"
#include "CrDspManProcC.h"
#include "CrDspPartyMixers.h"

namespace {

using K = CrDspResourceEnumC;

bool connectCallWaiting(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspCallWaitingConInfoC conInfo;
    conInfo.firstSlot = crDspRequestSlot(request, 0);
    conInfo.secondSlot = crDspRequestSlot(request, 3);
    return crDspConnect(manager, request, conInfo);
}

bool connectIntrusion(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspIntrusionConInfoC conInfo;
    const unsigned from[] = {0, 1, 2, 4, 5};
    for (unsigned i = 0; i < 5; ++i) conInfo.slots[i] = crDspRequestSlot(request, from[i]);
    conInfo.silent = request.intrusionFlag != 0;
    return crDspConnect(manager, request, conInfo);
}

bool connectConference(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspConferenceConInfoC conInfo;
    for (unsigned i = 0; i < 4; ++i) conInfo.slots[i] = crDspRequestSlot(request, i);
    return crDspConnect(manager, request, conInfo);
}

bool connectAudioMixer(CrDspManProcC& manager, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    CrDspAudioMixerConInfoC conInfo;
    conInfo.firstInput = crDspRequestSlot(request, 0);
    conInfo.secondInput = crDspRequestSlot(request, 2);
    conInfo.mixOutput = crDspRequestSlot(request, 1);
    return crDspConnect(manager, request, conInfo);
}

// A tone change of a held mixer of class T.
template <typename T>
bool tone(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    T* mixer = crDspHeldResource<T>(request);
    return mixer != nullptr && mixer->tone(crDspRequestSlot(request, 0));
}

template <typename T>
bool disconnectTone(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    T* mixer = crDspHeldResource<T>(request);
    return mixer != nullptr && mixer->disconnectTone();
}

bool addToConference(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    auto* conference = crDspHeldResource<CrDspConferenceC>(request);
    return conference != nullptr &&
           conference->addToConference(crDspRequestSlot(request, 0), crDspRequestSlot(request, 1));
}

bool removeFromConference(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    auto* conference = crDspHeldResource<CrDspConferenceC>(request);
    return conference != nullptr &&
           conference->removeFromConference(crDspRequestSlot(request, 0), crDspRequestSlot(request, 1));
}

// A conference first, else an intrusion mixer.
template <bool mute>
bool muteOrUnmute(CrDspManProcC&, DspInterfaceRequestRec const& request, DspInterfaceReplyRec&)
{
    const CrConTimeSlotC transmit = crDspRequestSlot(request, 0);
    const CrConTimeSlotC receive = crDspRequestSlot(request, 1);
    if (auto* conference = crDspHeldResource<CrDspConferenceC>(request))
        return mute ? conference->muteParty(transmit, receive) : conference->unmuteParty(transmit, receive);
    if (auto* intrusion = crDspHeldResource<CrDspIntrusionC>(request))
        return mute ? intrusion->muteParty(transmit, receive) : intrusion->unmuteParty(transmit, receive);
    return false;
}

const CrDspActionRowS mixerRows[] = {
    {CrDspActionAllocCallWaiting, crDspAlloc<K::CallWaiting>},
    {CrDspActionConnectCallWaiting, connectCallWaiting},
    {CrDspActionCallWaitingTone, tone<CrDspCallWaitingC>},
    {CrDspActionCallWaitingDisconnectTone, disconnectTone<CrDspCallWaitingC>},
    {CrDspActionAllocIntrusion, crDspAlloc<K::Intrusion>},
    {CrDspActionConnectIntrusion, connectIntrusion},
    {CrDspActionIntrusionTone, tone<CrDspIntrusionC>},
    {CrDspActionIntrusionDisconnectTone, disconnectTone<CrDspIntrusionC>},
    {CrDspActionAllocConference, crDspAlloc<K::Conference>},
    {CrDspActionConnectConference, connectConference},
    {CrDspActionAddToConference, addToConference},
    {CrDspActionRemoveFromConference, removeFromConference},
    {CrDspActionConferenceTone, tone<CrDspConferenceC>},
    {CrDspActionConferenceDisconnectTone, disconnectTone<CrDspConferenceC>},
    {CrDspActionMuteParty, muteOrUnmute<true>},
    {CrDspActionUnmuteParty, muteOrUnmute<false>},
    {CrDspActionAllocAudioMixer, crDspAlloc<K::AudioMixer>},
    {CrDspActionConnectAudioMixer, connectAudioMixer},
};

}  // namespace

const CrDspActionFamilyS crDspMixerActions = crDspActionFamily(mixerRows);
