#include "SmPortInterfaceTypeC.h"

namespace {

char const* const names[] = {
    "ACD",          "AnalogS",      "AnalogT",     "BasicS",     "BasicT",
    "Courtesy",     "Dect",         "DoorIntercom", "Ethernet",  "HdlcTerminalAdaptor",
    "IPInterface",  "MusicSource",  "Fladix",      "AudioPlayer", "PrimaryT2",
    "PrimaryT2Cas", "Broadcast",    "FladixIP",    "VirtSubsPort", "Relay",
    "SipSubs",      "SipTrunk",     "Rtp",         "PstnOverflow", "DectSynch",
    "FskSender",    "AnalogModem",  "Yag",         "ZUTE",       "MediaServer",
    "PrimaryT2T1",  "MediaProxy",   "Undef",
};
constexpr unsigned nameCount = sizeof names / sizeof names[0];

}  // namespace

bool SmPortInterfaceTypeC::toStr(HeapStr& out) const
{
    if (value_ >= nameCount) {
        out.set("<illegal-value>");
        return false;
    }
    return out.set(names[value_]);
}

bool SmPortInterfaceTypeC::fromStr(String const& text)
{
    for (unsigned value = 0; value < nameCount; ++value) {
        if (text == names[value]) {
            value_ = static_cast<unsigned char>(value);
            return true;
        }
    }
    return false;
}
