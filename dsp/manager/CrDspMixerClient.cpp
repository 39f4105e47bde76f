// The client operations of DECT processing, the conference and the party
// mixers, and the simple DECT connect.

#include "CrDspInterfaceC.h"
#include "CrDspRequest.h"

#include <initializer_list>

namespace {

// Time slots into the request's entries, by index.
struct SlotAtS {
    unsigned index;
    CrConTimeSlotC const* slot;
};

bool askWithSlots(CrDspInterfaceActionEnu action, CrDspResourceIdC const& id, std::initializer_list<SlotAtS> slots)
{
    return crDspAsk(action, &id, [slots](DspInterfaceRequestRec& request) {
        for (SlotAtS const& at : slots) request.timeSlot[at.index] = at.slot;
    });
}

}  // namespace

bool CrDspInterfaceC::allocDect(CrDspResourceIdC& id) { return myAllocResource(id, CrDspActionAllocDect, anyDsp); }

bool CrDspInterfaceC::connectDect(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                  CrConTimeSlotC const& slotB, CrConTimeSlotC const& slotC,
                                  CrConTimeSlotC const& slotD, unsigned short word)
{
    return crDspAsk(CrDspActionConnectDect, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[6] = &slotA;
        request.timeSlot[7] = &slotB;
        request.timeSlot[0] = &slotC;
        request.timeSlot[1] = &slotD;
        request.controlWord = word;
    });
}

bool CrDspInterfaceC::changeDectTone(CrDspResourceIdC const& id, CrConTimeSlotC const& slot)
{
    return askWithSlots(CrDspActionChangeDectTone, id, {{0, &slot}});
}

bool CrDspInterfaceC::dectUpdate(CrDspResourceIdC const& id, unsigned short word)
{
    return crDspAsk(CrDspActionDectUpdateWord, &id, [word](DspInterfaceRequestRec& request) {
        request.controlWord = word;
    });
}

bool CrDspInterfaceC::dectUpdate(CrDspResourceIdC const& id) { return crDspAsk(CrDspActionDectUpdate, &id); }

bool CrDspInterfaceC::disconnectDect(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocCallWaiting(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocCallWaiting, anyDsp);
}

bool CrDspInterfaceC::connectCallWaiting(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                         CrConTimeSlotC const& slotB)
{
    return askWithSlots(CrDspActionConnectCallWaiting, id, {{0, &slotA}, {3, &slotB}});
}

bool CrDspInterfaceC::callWaitingTone(CrDspResourceIdC const& id, CrConTimeSlotC const& slot)
{
    return askWithSlots(CrDspActionCallWaitingTone, id, {{0, &slot}});
}

bool CrDspInterfaceC::callWaitingDisconnectTone(CrDspResourceIdC const& id)
{
    return crDspAsk(CrDspActionCallWaitingDisconnectTone, &id);
}

bool CrDspInterfaceC::disconnectCallWaiting(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocIntrusion(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocIntrusion, anyDsp);
}

bool CrDspInterfaceC::connectIntrusion(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                       CrConTimeSlotC const& slotB, CrConTimeSlotC const& slotC,
                                       CrConTimeSlotC const& slotD, CrConTimeSlotC const& slotE, bool silent)
{
    return crDspAsk(CrDspActionConnectIntrusion, &id, [&](DspInterfaceRequestRec& request) {
        request.timeSlot[0] = &slotA;
        request.timeSlot[1] = &slotB;
        request.timeSlot[2] = &slotC;
        request.timeSlot[4] = &slotD;
        request.timeSlot[5] = &slotE;
        request.intrusionFlag = silent ? 1 : 0;
    });
}

bool CrDspInterfaceC::intrusionTone(CrDspResourceIdC const& id, CrConTimeSlotC const& slot)
{
    return askWithSlots(CrDspActionIntrusionTone, id, {{0, &slot}});
}

bool CrDspInterfaceC::intrusionDisconnectTone(CrDspResourceIdC const& id)
{
    return crDspAsk(CrDspActionIntrusionDisconnectTone, &id);
}

bool CrDspInterfaceC::disconnectIntrusion(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocAudioMixer(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocAudioMixer, anyDsp);
}

bool CrDspInterfaceC::connectAudioMixer(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                        CrConTimeSlotC const& slotB, CrConTimeSlotC const& slotC)
{
    return askWithSlots(CrDspActionConnectAudioMixer, id, {{0, &slotA}, {2, &slotB}, {1, &slotC}});
}

bool CrDspInterfaceC::disconnectAudioMixer(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocConference(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocConference, anyDsp);
}

bool CrDspInterfaceC::connectConference(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                        CrConTimeSlotC const& slotB, CrConTimeSlotC const& slotC,
                                        CrConTimeSlotC const& slotD)
{
    return askWithSlots(CrDspActionConnectConference, id, {{0, &slotA}, {1, &slotB}, {2, &slotC}, {3, &slotD}});
}

bool CrDspInterfaceC::addToConference(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                      CrConTimeSlotC const& slotB)
{
    return askWithSlots(CrDspActionAddToConference, id, {{0, &slotA}, {1, &slotB}});
}

bool CrDspInterfaceC::removeFromConference(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                           CrConTimeSlotC const& slotB)
{
    return askWithSlots(CrDspActionRemoveFromConference, id, {{0, &slotA}, {1, &slotB}});
}

bool CrDspInterfaceC::conferenceTone(CrDspResourceIdC const& id, CrConTimeSlotC const& slot)
{
    return askWithSlots(CrDspActionConferenceTone, id, {{0, &slot}});
}

bool CrDspInterfaceC::conferenceDisconnectTone(CrDspResourceIdC const& id)
{
    return crDspAsk(CrDspActionConferenceDisconnectTone, &id);
}

bool CrDspInterfaceC::muteParty(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                CrConTimeSlotC const& slotB)
{
    return askWithSlots(CrDspActionMuteParty, id, {{0, &slotA}, {1, &slotB}});
}

bool CrDspInterfaceC::unmuteParty(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA,
                                  CrConTimeSlotC const& slotB)
{
    return askWithSlots(CrDspActionUnmuteParty, id, {{0, &slotA}, {1, &slotB}});
}

bool CrDspInterfaceC::disconnectConference(CrDspResourceIdC const& id) { return myDisconnectResource(id); }

bool CrDspInterfaceC::allocSimpleDectConnect(CrDspResourceIdC& id)
{
    return myAllocResource(id, CrDspActionAllocSimpleDectConnect, anyDsp);
}
