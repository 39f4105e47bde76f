// The dump commands of the session and the change of a channel's receiving
// time slot ("cr").

#include "CrMonSwitchMonC.h"

#include "CrConTimeSlotC.h"
#include "HdCmpQuovaAsynchFacadeC.h"
#include "SwitchMonRecords.h"
#include "SwitchServiceRecords.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The values being entered, kept between dialogues and sessions.
unsigned short ourPortRef = 0;
// DECT handsets have channels above 255.
unsigned short ourChannel = 0;
unsigned char ourHighway = 0;
unsigned char ourSlot = 0;
unsigned ourNibble = CrConTimeSlotC::ModeByte;

template <typename T>
T* newRequest(unsigned sigNo)
{
    return static_cast<T*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(T), sigNo));
}

unsigned hexValue(std::string const& text)
{
    unsigned value = 0;
    for (char c : text)
        if (isxdigit(static_cast<unsigned char>(c)))
            value = (value << 4) | static_cast<unsigned>(isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                                                  : tolower(c) - 'a' + 10);
    return value;
}

unsigned short objectId(std::string const& text)
{
    unsigned short value = 0xFFFF;
    for (char c : text) {
        if (!isdigit(static_cast<unsigned char>(c))) continue;
        if (value > 65520) value = 0;
        value = static_cast<unsigned short>(value * 10 + (c - '0'));
    }
    return value;
}

// The slot of the device dumps: "A" right after the command letters, or
// decimal digits; 255 and not given when neither.
void deviceSlot(std::string const& text, unsigned char& slot, bool& given)
{
    slot = 255;
    given = false;
    if (!text.empty() && toupper(static_cast<unsigned char>(text[0])) == 'A') {
        given = true;
        return;
    }
    for (char c : text) {
        if (!isdigit(static_cast<unsigned char>(c))) continue;
        if (!given) slot = 0;
        slot = static_cast<unsigned char>(slot * 10 + (c - '0'));
        given = true;
    }
}

}  // namespace

void CrMonSwitchMonC::interpretDumpCmd(HeapStr const& line)
{
    const std::string text = line.cstr();
    const size_t d = text.find_first_of("dD");
    if (d == std::string::npos || d + 1 >= text.size()) return;
    const std::string argument = text.substr(d + 2);
    switch (tolower(static_cast<unsigned char>(text[d + 1]))) {
    case 'c': {
        printLn("");
        printLn("Dump Connections :");
        auto* request = newRequest<SwitchMonDumpRequestS>(SwitchMonDumpConnectionsSig);
        request->id = hexValue(argument);
        crmon__toSwitching(request);
        return;
    }
    case 'i':
        printLn("");
        printLn("Dump Connection id's :");
        crmon__toSwitching(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchMonDumpRequestS), SwitchMonDumpConnectionIdsSig));
        return;
    case 'o': {
        printLn("");
        printLn("Dump Objects :");
        auto* request = newRequest<SwitchMonDumpRequestS>(SwitchMonDumpObjectsSig);
        const unsigned short id = objectId(argument);
        memcpy(&request->id, &id, sizeof id);
        crmon__toSwitching(request);
        return;
    }
    case 's':
    case 'p': {
        unsigned char slot = 255;
        bool given = false;
        deviceSlot(argument, slot, given);
        printLn("");
        if (tolower(static_cast<unsigned char>(text[d + 1])) == 's') {
            printLn("Switching Device Connections :");
            HdCmpSwitchingDeviceAsynchFacadeC::sendDumpConnection(slot, given);
        } else {
            printLn("QUOVA Connections :");
            HdCmpQuovaAsynchFacadeC::sendDumpConnection(slot, given);
        }
        return;
    }
    case 'h':
        printLn("");
        printLn("No central H2M on this platform");
        return;
    default: printLn("unknown dump command"); return;
    }
}

// One number of the "cr" dialogue: up to max, then the next state and its
// prompt; anything else ends the dialogue.
bool CrMonSwitchMonC::changeReceiveTsStep(HeapStr const& line, unsigned max, unsigned& value, unsigned next,
                                          char const* prompt)
{
    if (!crmon__readNumber(line, value) || value > max) {
        backToMenu();
        return false;
    }
    myInputState = next;
    print(prompt);
    return true;
}

void CrMonSwitchMonC::processChangeReceiveTs1(HeapStr& line)
{
    unsigned value = 0;
    if (changeReceiveTsStep(line, 0xFFFF, value, StateCrChannel, "Please enter the channel : "))
        ourPortRef = static_cast<unsigned short>(value);
}

void CrMonSwitchMonC::processChangeReceiveTs2(HeapStr& line)
{
    unsigned value = 0;
    if (changeReceiveTsStep(line, 0xFFFF, value, StateCrHighway, "Please enter the HW : "))
        ourChannel = static_cast<unsigned short>(value);
}

void CrMonSwitchMonC::processChangeReceiveTs3(HeapStr& line)
{
    unsigned value = 0;
    if (changeReceiveTsStep(line, 2, value, StateCrSlot, "Please enter the TS : "))
        ourHighway = static_cast<unsigned char>(value);
}

void CrMonSwitchMonC::processChangeReceiveTs4(HeapStr& line)
{
    unsigned value = 0;
    if (changeReceiveTsStep(line, 127, value, StateCrNibble, "Please enter the Nibble, B, L, H : "))
        ourSlot = static_cast<unsigned char>(value);
}

void CrMonSwitchMonC::processChangeReceiveTs5(HeapStr& line)
{
    switch (line.isEmpty() ? 0 : toupper(static_cast<unsigned char>(line[0]))) {
    case 'B': ourNibble = CrConTimeSlotC::ModeByte; break;
    case 'L': ourNibble = CrConTimeSlotC::ModeLow; break;
    case 'H': ourNibble = CrConTimeSlotC::ModeHigh; break;
    default: return backToMenu();
    }
    auto* request = newRequest<SwitchMonChangeReceiveTsRec>(SwitchMonChangeReceiveTsSig);
    request->portRef = ourPortRef;
    request->channel = ourChannel;
    request->slot[0] = ourSlot;
    request->slot[1] = ourHighway;
    memcpy(request->slot + 4, &ourNibble, sizeof ourNibble);
    crmon__toSwitching(request);
    backToMenu();
}
