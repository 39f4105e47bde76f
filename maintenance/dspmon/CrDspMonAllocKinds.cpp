#include "CrDspMonAllocKinds.h"

#include "CrDspInterfaceC.h"
#include "CrDspToneEnums.h"

namespace {

using Dsp = CrDspInterfaceC;
using Rec = CrDspMonitorResInfoC;
using Id = CrDspResourceIdC;

const CrConTimeSlotC fixed0(0, 0);
const CrConTimeSlotC fixed2(0, 2);
const CrConTimeSlotC fixed11(0, 11);
const CrConTimeSlotC fixed12(0, 12);
const CrConTimeSlotC fixed13(0, 13);

// Codec list 1 and codec value 1 of the wave channels.
const unsigned waveCodec = 1;

CrConTimeSlotC slot(Rec const& record, unsigned char index)
{
    CrConTimeSlotC out;
    record.getTimeslot(index, out);
    return out;
}

bool connectConference(Dsp& dsp, Rec& r)
{
    return dsp.connectConference(*r.getResourceIdP(), fixed11, slot(r, 0), fixed12, slot(r, 1));
}

bool addThird(Dsp& dsp, Rec& r) { return dsp.addToConference(*r.getResourceIdP(), fixed13, slot(r, 2)); }

bool addFourMore(Dsp& dsp, Rec& r)
{
    Id const& id = *r.getResourceIdP();
    return dsp.addToConference(id, fixed13, slot(r, 2)) && dsp.addToConference(id, fixed11, slot(r, 3)) &&
           dsp.addToConference(id, fixed12, slot(r, 4)) && dsp.addToConference(id, fixed13, slot(r, 5));
}

bool disconnectConference(Dsp& dsp, Id& id) { return dsp.disconnectConference(id); }

}  // namespace

namespace crdspmon {

CrDspMonC::KindS const kinds[] = {
    {0, "3pty Conference", "3PTY CONFERENCE", "3pty conference", 30, 31, 32, 26, 3, nullptr, nullptr, nullptr,
     [](Dsp& d, Id& id) { return d.allocConference(id); }, connectConference, addThird, disconnectConference, false},
    {1, "6pty Conference", "6PTY CONFERENCE", "6pty conference", 34, 35, 36, 26, 6, nullptr, nullptr, nullptr,
     [](Dsp& d, Id& id) { return d.allocConference(id); }, connectConference, addFourMore, disconnectConference,
     false},
    {2, "Call Waiting", "CALL WAITING", "call waiting", 38, 39, 40, 27, 1, nullptr, nullptr, nullptr,
     [](Dsp& d, Id& id) { return d.allocCallWaiting(id); },
     [](Dsp& d, Rec& r) { return d.connectCallWaiting(*r.getResourceIdP(), fixed0, slot(r, 0)); }, nullptr,
     [](Dsp& d, Id& id) { return d.disconnectCallWaiting(id); }, false},
    {3, "Intrusion", "INTRUSION", "intrusion", 42, 43, 44, 27, 2, nullptr, nullptr, nullptr,
     [](Dsp& d, Id& id) { return d.allocIntrusion(id); },
     [](Dsp& d, Rec& r) {
         return d.connectIntrusion(*r.getResourceIdP(), fixed11, slot(r, 0), fixed12, fixed13, slot(r, 1), false);
     },
     nullptr, [](Dsp& d, Id& id) { return d.disconnectIntrusion(id); }, false},
    {4, "Tone Generator", "TONE GENERATOR", "tone generator", 46, 47, 48, 27, 1, nullptr, nullptr, nullptr,
     [](Dsp& d, Id& id) { return d.allocToneGen(id); },
     [](Dsp& d, Rec& r) {
         return d.connectToneGen(*r.getResourceIdP(), slot(r, 0), static_cast<crDspToneEnum>(2),
                                 static_cast<crDspAttenuationEnum>(2));
     },
     nullptr, [](Dsp& d, Id& id) { return d.disconnectToneGen(id); }, false},
    {5, "Tone Detector", "TONE DETECTOR", "tone detector", 50, 51, 52, 27, 0, nullptr, nullptr, nullptr,
     [](Dsp& d, Id& id) { return d.allocToneDet(id); },
     [](Dsp& d, Rec& r) { return d.connectToneDet(*r.getResourceIdP(), fixed2, crDspMonProc_, 0, 0, false); },
     nullptr, [](Dsp& d, Id& id) { return d.disconnectToneDet(id); }, false},
    {6, "DialTone Detector", "DIAL TONE DETECTOR", "dial tone detector", 54, 55, 56, 28, 0, nullptr, nullptr, nullptr,
     [](Dsp& d, Id& id) { return d.allocDialToneDet(id); },
     [](Dsp& d, Rec& r) {
         return d.connectDialToneDet(*r.getResourceIdP(), fixed2, static_cast<crDspAttenuationEnum>(9), 10,
                                     crDspMonProc_, 0, 0);
     },
     nullptr, [](Dsp& d, Id& id) { return d.disconnectDialToneDet(id); }, false},
    {7, "Dect", "DECT", "dect", 58, 59, 60, 26, 2, nullptr, nullptr, nullptr,
     [](Dsp& d, Id& id) { return d.allocDect(id); },
     [](Dsp& d, Rec& r) { return d.connectDect(*r.getResourceIdP(), slot(r, 0), slot(r, 0), fixed2, slot(r, 1), 0); },
     [](Dsp& d, Rec& r) { return d.dectUpdate(*r.getResourceIdP(), static_cast<unsigned short>(0x8000)); },
     [](Dsp& d, Id& id) { return d.disconnectDect(id); }, false},
    {8, "Handsfree", "HANDSFREE", "handsfree", 62, 63, 64, 26, 2, nullptr,
     "DSP monitor Deallocate Handsfree Menu:\n\r\n\rPlease enter the number of Handsfree Resources to allocate: ",
     nullptr, [](Dsp& d, Id& id) { return d.allocHandsfree(id); },
     [](Dsp& d, Rec& r) {
         return d.connectHandsfree(*r.getResourceIdP(), slot(r, 0), slot(r, 0), fixed2, slot(r, 1), 0, 0);
     },
     [](Dsp& d, Rec& r) { return d.handsfreeUpdate(*r.getResourceIdP(), 0xA69E, 0x0702); },
     [](Dsp& d, Id& id) { return d.disconnectHandsfree(id); }, false},
    {10, "Wave Player", "Wave Player", "Wave Player", 0, 66, 69, 29, 1, nullptr,
     "DSP monitor Deallocate Wave Player connection Menu:\n\r---------------------------------------------------\n\r\n\r"
     "Please enter the number of Wave Player Resources to deallocate: ",
     nullptr, [](Dsp& d, Id& id) { return d.allocWaveFilePlayer(id, waveCodec); },
     [](Dsp& d, Rec& r) { return d.connectWaveFilePlayer(*r.getResourceIdP(), slot(r, 0), 0, 0, waveCodec, 0); },
     nullptr, [](Dsp& d, Id& id) { return d.disconnectWaveFilePlayer(id); }, false},
    {11, "Wave Recorder", "Wave Recorder", "Wave Recorder", 67, 66, 71, 29, 0,
     "DSP monitor Allocate Wave Recorder connection Menu:\n\r---------------------------------------------------\n\r\n\r"
     "Connect Wave Recorder to highway/timeslot : ",
     "DSP monitor Deallocate Wave Recorder connection Menu:\n\r-----------------------------------------------------\n\r"
     "\n\rPlease enter the number of Wave Recorder Resources to deallocate: ",
     "A new Wave Player resource is allocated and connected",
     [](Dsp& d, Id& id) { return d.allocWaveFileRecorder(id, waveCodec); },
     [](Dsp& d, Rec& r) { return d.connectWaveFileRecorder(*r.getResourceIdP(), slot(r, 0), 0, 0, waveCodec); },
     nullptr, [](Dsp& d, Id& id) { return d.disconnectAndDeallocWaveFileRecorder(id); }, true},
};

unsigned const kindCount = sizeof kinds / sizeof kinds[0];

CrDspMonC::KindS const* kindOfState(unsigned state)
{
    for (CrDspMonC::KindS const& kind : kinds)
        if (state == kind.allocPrompt || state == kind.allocResult || state == kind.releasePrompt ||
            state == kind.releasePrompt + 1)
            return &kind;
    return nullptr;
}

CrDspMonC::KindS const& kindOfList(unsigned list)
{
    for (CrDspMonC::KindS const& kind : kinds)
        if (kind.list == list) return kind;
    return kinds[0];
}

}  // namespace crdspmon
