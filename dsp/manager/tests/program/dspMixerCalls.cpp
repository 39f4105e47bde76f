#include "program/dspMixerCalls.h"

#include "program/dspCallArgs.h"
#include "CrConTimeSlotC.h"
#include "CrDspInterfaceC.h"
#include "CrDspToneMixerC.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

using dspCallArgs::number;
constexpr auto slotOf = dspCallArgs::dottedSlot;

using Id = CrDspResourceIdC;
using Call = std::function<bool(CrDspInterfaceC&, Id&, std::istream&)>;

// A call with one, two or four slots after the id.
template <typename Op>
Call oneSlot(Op op)
{
    return [op](CrDspInterfaceC& dsp, Id& id, std::istream& in) { return (dsp.*op)(id, slotOf(in)); };
}
template <typename Op>
Call twoSlots(Op op)
{
    return [op](CrDspInterfaceC& dsp, Id& id, std::istream& in) {
        const CrConTimeSlotC a = slotOf(in);
        return (dsp.*op)(id, a, slotOf(in));
    };
}

}  // namespace

bool dspMixerCall(std::string const& op, std::istream& in, CrDspResourceIdC& id, CrDspResourceIdC (&ids)[16],
                  bool& handled)
{
    using D = CrDspInterfaceC;
    using IdOp = bool (D::*)(Id const&);
    auto idOnly = [](IdOp call) { return [call](D& dsp, Id& id, std::istream&) { return (dsp.*call)(id); }; };
    using AllocOp = bool (D::*)(Id&);
    auto alloc = [](AllocOp call) { return [call](D& dsp, Id& id, std::istream&) { return (dsp.*call)(id); }; };
    static const std::map<std::string, Call> calls = {
        {"allocDect", alloc(&D::allocDect)},
        {"connectDect",
         [](D& dsp, Id& id, std::istream& in) {
             const CrConTimeSlotC a = slotOf(in), b = slotOf(in), c = slotOf(in), d = slotOf(in);
             return dsp.connectDect(id, a, b, c, d, static_cast<unsigned short>(number(in)));
         }},
        {"changeDectTone", oneSlot<bool (D::*)(Id const&, CrConTimeSlotC const&)>(&D::changeDectTone)},
        {"dectUpdateWord",
         [](D& dsp, Id& id, std::istream& in) { return dsp.dectUpdate(id, static_cast<unsigned short>(number(in))); }},
        {"dectUpdate", [](D& dsp, Id& id, std::istream&) { return dsp.dectUpdate(id); }},
        {"disconnectDect", idOnly(&D::disconnectDect)},
        {"allocCallWaiting", alloc(&D::allocCallWaiting)},
        {"connectCallWaiting", twoSlots(&D::connectCallWaiting)},
        {"callWaitingTone", oneSlot(&D::callWaitingTone)},
        {"callWaitingDisconnectTone", idOnly(&D::callWaitingDisconnectTone)},
        {"disconnectCallWaiting", idOnly(&D::disconnectCallWaiting)},
        {"allocIntrusion", alloc(&D::allocIntrusion)},
        {"connectIntrusion",
         [](D& dsp, Id& id, std::istream& in) {
             const CrConTimeSlotC a = slotOf(in), b = slotOf(in), c = slotOf(in), d = slotOf(in), e = slotOf(in);
             return dsp.connectIntrusion(id, a, b, c, d, e, number(in) != 0);
         }},
        {"intrusionTone", oneSlot(&D::intrusionTone)},
        {"intrusionDisconnectTone", idOnly(&D::intrusionDisconnectTone)},
        {"disconnectIntrusion", idOnly(&D::disconnectIntrusion)},
        {"allocAudioMixer", alloc(&D::allocAudioMixer)},
        {"connectAudioMixer",
         [](D& dsp, Id& id, std::istream& in) {
             const CrConTimeSlotC a = slotOf(in), b = slotOf(in);
             return dsp.connectAudioMixer(id, a, b, slotOf(in));
         }},
        {"disconnectAudioMixer", idOnly(&D::disconnectAudioMixer)},
        {"allocConference", alloc(&D::allocConference)},
        {"connectConference",
         [](D& dsp, Id& id, std::istream& in) {
             const CrConTimeSlotC a = slotOf(in), b = slotOf(in), c = slotOf(in);
             return dsp.connectConference(id, a, b, c, slotOf(in));
         }},
        {"addToConference", twoSlots(&D::addToConference)},
        {"removeFromConference", twoSlots(&D::removeFromConference)},
        {"conferenceTone", oneSlot(&D::conferenceTone)},
        {"conferenceDisconnectTone", idOnly(&D::conferenceDisconnectTone)},
        {"muteParty", twoSlots(&D::muteParty)},
        {"unmuteParty", twoSlots(&D::unmuteParty)},
        {"disconnectConference", idOnly(&D::disconnectConference)},
        {"allocSimpleDectConnect", alloc(&D::allocSimpleDectConnect)},
        {"disconnectSimpleConnect", idOnly(&D::disconnectSimpleConnect)},
        // No request records a tone partner: the test hands a simple connect
        // it holds to a mixer, as a caller in the manager's thread would,
        // while the manager waits for its next request.
        {"recordTonePartner",
         [&ids](D&, Id& id, std::istream& in) {
             auto* mixer = id.isValid() ? dynamic_cast<CrDspToneMixerC*>(id.getValue()) : nullptr;
             Id& simple = ids[number(in) % 16];
             if (mixer == nullptr || !simple.isValid()) return false;
             mixer->getConfToneSimpleConnectResId() = simple;
             simple.getValue()->setResourceId(mixer->getConfToneSimpleConnectResId());
             simple.setInvalid();
             return true;
         }},
    };
    auto call = calls.find(op);
    handled = call != calls.end();
    return handled && call->second(*CrDspInterfaceC::getInstance(), id, in);
}
