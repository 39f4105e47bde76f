#include "CrToneBuiltIn.h"

namespace {

struct BuiltInS {
    char const* key;
    unsigned char repeatCount;
    unsigned char phaseCount;
    // Duration and slot of each phase; a steady row gives one slot only.
    unsigned values[2 * CrToneC::MaxPhases];
};

const unsigned char silentTone = 3;
const unsigned char basic = 9;
const unsigned char second = 11;
const unsigned char handover = 12;
const unsigned char warn = 13;

const BuiltInS builtIn[CrToneC::RowCount] = {
    {nullptr, 0, 0, {0, silentTone}},
    {nullptr, 0, 0, {0, silentTone}},
    {"ToneDial", 0, 0, {0, basic}},
    {"ToneDialCfuMwi", 0, 0, {0, basic}},
    {"ToneRinging", 0, 2, {1000, basic, 4000, silentTone}},
    {"ToneHandover", 0, 2, {200, handover, 500, silentTone}},
    {"ToneBusy", 0, 2, {500, basic, 500, silentTone}},
    {"ToneDissuasion", 0, 2, {100, basic, 100, silentTone}},
    {"ToneNumberUnobtainable", 0, 2, {200, basic, 200, silentTone}},
    {"ToneCongestion", 0, 2, {200, basic, 200, silentTone}},
    {"TonePaging", 0, 4, {1000, basic, 1000, silentTone, 1000, basic, 2000, silentTone}},
    {"ToneFacility", 0, 5, {200, basic, 200, handover, 200, basic, 200, handover, 1000, silentTone}},
    {"ToneConference", 0, 2, {500, warn, 15000, silentTone}},
    {"ToneConference", 1, 2, {500, warn, 15000, silentTone}},
    {"ToneIntrusion", 0, 2, {200, warn, 2000, silentTone}},
    {"ToneIntrusion", 1, 2, {200, warn, 2000, silentTone}},
    {"ToneCallWaiting", 0, 4, {200, second, 200, silentTone, 200, second, 9000, silentTone}},
    {"ToneCallWaiting", 1, 4, {200, second, 200, silentTone, 200, second, 9000, silentTone}},
    {"ToneHold", 0, 4, {200, basic, 200, silentTone, 200, basic, 3400, silentTone}},
    {"TonePark", 0, 4, {200, basic, 200, silentTone, 200, basic, 3400, silentTone}},
    {"ToneTrunkHold", 0, 0, {0, silentTone}},
    {"ToneLCR", 0, 0, {0, basic}},
    {nullptr, 0, 0, {0, 5}},
    {nullptr, 0, 0, {0, 1}},
    {nullptr, 0, 0, {0, 0}},
    {nullptr, 0, 0, {0, 2}},
    {"ToneSingleBeep", 0, 0, {0, warn}},
    {"ToneMultiBeep", 0, 2, {100, warn, 100, silentTone}},
    {"ToneDialAnalogTrunk", 0, 0, {0, second}},
};

}  // namespace

CrConTimeSlotC crtone__slot(unsigned char slot) { return CrConTimeSlotC(0, slot); }

CrToneC::RowS crtone__builtInRow(unsigned row)
{
    BuiltInS const& given = builtIn[row];
    CrToneC::RowS out{};
    out.repeatCount = given.repeatCount;
    out.phaseCount = given.phaseCount;
    const unsigned phases = given.phaseCount == 0 ? 1 : given.phaseCount;
    // Phases the cadence does not give hold nothing on the silence slot.
    for (unsigned p = 0; p < CrToneC::MaxPhases; ++p) {
        out.phases[p].duration = p < phases ? given.values[2 * p] : 0;
        out.phases[p].slot = crtone__slot(p < phases ? static_cast<unsigned char>(given.values[2 * p + 1]) : silentTone);
    }
    return out;
}

char const* crtone__key(unsigned row) { return row < CrToneC::RowCount ? builtIn[row].key : nullptr; }
