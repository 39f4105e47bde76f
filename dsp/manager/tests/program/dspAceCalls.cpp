#include "program/dspAceCalls.h"

#include "program/dspCallArgs.h"
#include "CrAcsC.h"
#include "CrAcsHooks.h"
#include "MyAceResourcesC.h"
#include "SwitchFskModulatorRec.h"

#include <cstddef>
#include <functional>
#include <map>
#include <vector>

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

bool v23 = true;
unsigned switchingProcess = 0;
bool fskSignalIsV23() { return v23; }
unsigned theSwitchingProcess() { return switchingProcess; }

// "slot owner hook packet length text": a 0x6C30 whose text is the given
// one repeated to length bytes ("-" for none); owner 0 leaves the owner to
// the switching process.
bool fskSend(Ace& ace, std::istream& in)
{
    const CrConTimeSlotC slot = slotOf(in);
    const unsigned owner = number(in), hook = number(in);
    const bool packet = number(in) != 0;
    const unsigned length = number(in);
    std::string text;
    in >> text;
    std::vector<unsigned char> bytes(sizeof(SwitchFskModulatorRec) + length);
    auto* request = reinterpret_cast<SwitchFskModulatorRec*>(bytes.data());
    request->container = owner != 0;
    request->origin = owner;
    request->hookState = CrDspFskHookStateEnum(hook);
    request->flag2 = packet;
    request->textLength = static_cast<unsigned char>(length);
    for (unsigned i = 0; i < length && text != "-"; ++i)
        bytes[offsetof(SwitchFskModulatorRec, text) + i] = static_cast<unsigned char>(text[i % text.size()]);
    return ace.connectFskModulator(slot, request);
}

CrConTimeSlotC slotOrUndefined(std::istream& in)
{
    const unsigned long highway = number(in), slot = number(in);
    if (highway > 254) return CrConTimeSlotC();
    return CrConTimeSlotC(static_cast<unsigned char>(highway), static_cast<unsigned char>(slot));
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
        {"aceFskRx",
         {&Ace::myFskDemodulator,
          [](Ace& a, std::istream& in) {
              const CrConTimeSlotC slot = slotOf(in);
              const unsigned owner = number(in);
              return a.connectFskDemodulator(slot, owner, CrDspFskHookStateEnum(number(in)));
          }}},
        {"aceFskRxOff", {&Ace::myFskDemodulator, done(&Ace::disconnectFskDemodulator)}},
        {"aceFskTx", {&Ace::myFskModulator, fskSend}},
        {"aceFskTxOff", {&Ace::myFskModulator, done(&Ace::disconnectFskModulator)}},
        // "aceHooks v23 process": V.23 (1) or Bell 202 (0) from then on, and
        // the process that stands for the switching process.
        {"aceHooks",
         {&Ace::myFskModulator,
          [](Ace&, std::istream& in) {
              v23 = number(in) != 0;
              switchingProcess = number(in);
              CrAcsHooksS hooks = cracs__hooks();
              hooks.fskSignalIsV23 = fskSignalIsV23;
              hooks.switchingProcess = theSwitchingProcess;
              cracs__installHooks(hooks);
              return true;
          }}},
        // The write and the read slot, "highway slot" each; highway 255
        // leaves it undefined.
        {"aceSlots",
         {&Ace::myAnalogModem,
          [](Ace& a, std::istream& in) {
              a.myWriteTs = slotOrUndefined(in);
              a.myReadTs = slotOrUndefined(in);
              return true;
          }}},
        {"aceModem", {&Ace::myAnalogModem, [](Ace& a, std::istream& in) { return a.connectAnalogModem(number(in) != 0); }}},
        {"aceModemOff", {&Ace::myAnalogModem, [](Ace& a, std::istream&) { return a.disconnectAnalogModem(); }}},
        {"aceModemV42", {&Ace::myAnalogModem, [](Ace& a, std::istream&) { return a.analogModemUpdateDisconnectV42(); }}},
    };
    auto found = calls.find(op);
    handled = found != calls.end();
    if (!handled) return false;
    id = &(ace.*(found->second.handle));
    return found->second.call(ace, in);
}
