#include "CrDspValues.h"

#include "HeapStr.h"

namespace {

const char illegal[] = "<illegal>";

const char* const resourceTexts[CrDspResourceEnumC::count] = {
    "n-pty Conference ",
    "Call Waiting party",
    "Intrusion party",
    "Tone Generator",
    "Tone Detector",
    "Dial Tone Detector",
    "Dect Processing",
    "Rtp Processing (G.711)",
    "Rtp Processing (G.711, SRTP)",
    "Rtp Processing (G.729/G.711)",
    "Rtp Processing (G.729/G.711, SRTP)",
    "Wave Pl./Rec. (G.729/G.711)",
    "Wave Player/Recorder (G.729)",
    "Wave Player/Recorder (G.711)",
    "Simple Connect",
    "Simple DECT Connect ",
    "Temperature Sensor",
    "GPIO",
    "G711R Channel",
    "QIRT7 Simple Connect",
    "FSK Receiver",
    "FSK Sender",
    "Congestion Tone Det.",
    "Robust Tone Detector",
    "T38 Processing",
    "Dual Tone Detector",
    "Analog Modem",
    "Audio Mixer",
    "MF Tone Generator",
    "MF Tone Detector",
};

const char* const imageNames[] = {
    "Central",
    "DECT/Voice Mail",
    "VoIP G.711",
    "VoIP G.729",
    "Modem",
    "T.38",
    "Central LEC128",
    "VoIP G.711 LEC128",
    "VoIP G.729 LEC128",
    "VoIP G.711 SRTP",
    "VoIP G.729 SRTP",
    "C55 Central",
    "C55 VoIP",
    "C55 VoIP SRTP",
    "C55 DECT",
    "C55 Mixed",
    "C5509 Central",
    "C5509 VoIP",
    "C5509 VoIP SRTP",
    "C5509 DECT",
    "C5509 Mixed",
    "QIRT7",
    "FPGA Packet Interface",
};

bool assign(HeapStr& out, const char* text)
{
    out = text != nullptr ? text : illegal;
    return text != nullptr;
}

}  // namespace

bool CrDspResourceEnumC::toStr(HeapStr& out) const
{
    return assign(out, myValue < count ? resourceTexts[myValue] : nullptr);
}

HeapStr& CrDspCompileCodeEnumC::toStr(HeapStr& out) const
{
    out = myValue < sizeof imageNames / sizeof imageNames[0] ? imageNames[myValue] : "Unknown";
    return out;
}

bool CrDspVersionEnumC::toStr(HeapStr& out) const
{
    switch (myValue) {
    case C5402: return assign(out, "TMS320C5402 ");
    case C5409: return assign(out, "TMS320C5409 ");
    case C5409A: return assign(out, "TMS320C5409A");
    case VC5507: return assign(out, "TMS320VC5507");
    case C5509A: return assign(out, "TMS320C5509A");
    case Fpga: return assign(out, "FPGA        ");
    default: return assign(out, nullptr);
    }
}

bool CrDspLocationEnumC::toStr(HeapStr& out) const
{
    static const char* const texts[] = {"Baseplate", "Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Slot6", "Slot7"};
    return assign(out, myValue <= Slot7 ? texts[myValue] : nullptr);
}
