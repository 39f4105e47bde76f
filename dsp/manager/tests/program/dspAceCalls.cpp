#include "program/dspAceCalls.h"

#include "program/dspCallArgs.h"
#include "CrAcsC.h"
#include "MyAceResourcesC.h"

#include <functional>
#include <map>

namespace {

using dspCallArgs::number;
constexpr auto slotOf = dspCallArgs::slotPair;

using Ace = MyAceResourcesC;
using Call = std::function<bool(Ace&, std::istream&)>;

Call done(void (Ace::*op)())
{
    return [op](Ace& ace, std::istream&) {
        (ace.*op)();
        return true;
    };
}

struct EntryS {
    CrDspResourceIdC Ace::*handle;
    Call call;
};

}  // namespace

bool dspAceCall(std::string const& op, std::istream& in, CrDspResourceIdC*& id, bool& handled)
{
    static Ace ace(SmPortReferenceC(33), 5, 0x77);
    CrAcsC::setTracing(true);
    static const std::map<std::string, EntryS> calls = {
        {"aceDialTone",
         {&Ace::myDialToneDetector,
          [](Ace& a, std::istream& in) {
              const CrConTimeSlotC slot = slotOf(in);
              const unsigned param = number(in);
              return a.connectDialToneDetector(slot, static_cast<unsigned short>(param), number(in));
          }}},
        {"aceDialToneOff", {&Ace::myDialToneDetector, done(&Ace::disconnectDialToneDetector)}},
        {"aceDtmfTxAlloc", {&Ace::myDtmfTransmitter, [](Ace& a, std::istream&) { return a.allocDtmfTransmitter(); }}},
        {"aceDtmfTx",
         {&Ace::myDtmfTransmitter,
          [](Ace& a, std::istream& in) {
              const CrConTimeSlotC slot = slotOf(in);
              const auto tone = crDspToneEnum(number(in));
              return a.txDtmfSign(slot, tone, crDspAttenuationEnum(number(in)));
          }}},
        {"aceDtmfTxOff", {&Ace::myDtmfTransmitter, done(&Ace::disconnectDtmfTransmitter)}},
        {"aceDtmfTxFree", {&Ace::myDtmfTransmitter, done(&Ace::deallocDtmfTransmitter)}},
        {"aceDtmfRx",
         {&Ace::myDtmfReceiver,
          [](Ace& a, std::istream& in) {
              const CrConTimeSlotC slot = slotOf(in);
              const bool robust = number(in) != 0;
              return a.connectDtmfReceiver(slot, robust, number(in) != 0, SmPortReferenceC(), 0xFFFE);
          }}},
        {"aceDtmfRxOff", {&Ace::myDtmfReceiver, done(&Ace::disconnectDtmfReceiver)}},
        {"aceDtmfRxFree", {&Ace::myDtmfReceiver, done(&Ace::deallocateDtmfReceiver)}},
        {"aceAlert", {&Ace::myDualToneAlertSigGen,
                      [](Ace& a, std::istream& in) { return a.connectDualToneAlertSigGen(slotOf(in)); }}},
        {"aceAlertOff", {&Ace::myDualToneAlertSigGen, done(&Ace::disconnectDualToneAlertSigGen)}},
        {"aceCongestion",
         {&Ace::myCongestionToneDetector,
          [](Ace& a, std::istream& in) {
              const CrConTimeSlotC slot = slotOf(in);
              const bool busy = number(in) != 0;
              return a.connectCongestionToneDetector(slot, busy, number(in) != 0);
          }}},
        {"aceCongestionOff", {&Ace::myCongestionToneDetector, done(&Ace::disconnectCongestionToneDetector)}},
        {"aceDualTone",
         {&Ace::myDualToneReceiver,
          [](Ace& a, std::istream& in) {
              const CrConTimeSlotC slot = slotOf(in);
              return a.connectDualToneReceiver(slot, number(in));
          }}},
        {"aceDualToneOff", {&Ace::myDualToneReceiver, done(&Ace::disconnectDualToneReceiver)}},
    };
    auto found = calls.find(op);
    handled = found != calls.end();
    if (!handled) return false;
    id = &(ace.*(found->second.handle));
    return found->second.call(ace, in);
}
