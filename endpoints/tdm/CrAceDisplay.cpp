#include "CrAceC.h"

#include "CrAceDumpLine.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "MyAceResourcesC.h"

#include <cstdio>
#include <string>

namespace {

char const* stateName(unsigned state)
{
    static char const* const names[] = {"disconnected", "two way     ", "receive     ", "send        "};
    return state < 4 ? names[state] : "undefined    ";
}

char const* toneName(unsigned tone)
{
    static char const* const names[] = {"Off",         "Silence",      "Dial",
                                        "Ringing",     "Handover",     "Busy",
                                        "Dissuasion",  "Congestion",   "Paging",
                                        "Facility",    "Conference",   "Intrusion",
                                        "Call Waiting", "Hold",        "Park",
                                        "Trunk Hold",  "LCR",          "Dual Tone Alert Sig On Hook",
                                        "DECT Sync QUOVA", "Music"};
    if (tone < sizeof names / sizeof names[0]) return names[tone];
    switch (tone) {
    case 21: return "Single Beep";
    case 22: return "Multi Beep";
    case 26: return "DECT Sync WOX";
    case 28: return "Dual Tone Alert Sig Off Hook";
    default: return "undefined";
    }
}

std::string slotText(CrConTimeSlotC const& slot)
{
    if (!slot.isDefined()) return "undef";
    return std::to_string(slot.highway()) + "," + std::to_string(slot.slot());
}

}  // namespace

void CrAceC::display() const
{
    char text[32];
    snprintf(text, sizeof text, "    SO %05u : ", unsigned(id()));
    crace__dumpLine(text);
    crace__dumpLine(std::string("    state : ") + stateName(connState()) + ", tone : " + toneName(currentTone()));
    crace__dumpLine("    h2m hw,ts " + std::to_string(myH2MHw) + "," + std::to_string(myH2MTs));
    crace__dumpLine("    channelEnd rd " + slotText(myResourcesP->myReadTs) + "; wt " + slotText(myResourcesP->myWriteTs));
}
