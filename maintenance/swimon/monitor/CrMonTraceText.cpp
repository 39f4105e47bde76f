// The line of a trace record by its operation, the connection and path
// forms, the notes and errors, and the tone names.

#include "CrMonTraceText.h"

#include <cstdarg>
#include <cstdio>

namespace {

char const* const toneNames[] = {"None",
                                 "Silence",
                                 "Dial",
                                 "Ringing",
                                 "Handover",
                                 "Busy",
                                 "Dissuasion",
                                 "Congestion",
                                 "Paging",
                                 "Facility",
                                 "Conference",
                                 "Intrusion",
                                 "CallWaiting",
                                 "Hold",
                                 "Park",
                                 "Trunk Hold",
                                 "LCr",
                                 "Dual Tone Alert Sig On Hook",
                                 "QUOVA DECT Sync",
                                 "Music",
                                 "<UNKNOWN>",
                                 "Single Beep",
                                 "Multi Beep",
                                 "Dial Cfu",
                                 "Dial Mwi",
                                 "Dial Mwi Cfu",
                                 "WOX DECT Sync",
                                 "Number Unobtainable",
                                 "Dual Tone Alert Sig Off Hook",
                                 "Dial Analog Trunk"};

// Connection events: label and how many object identifiers follow.
struct ConnFormS {
    char const* label;
    unsigned objects;
};
const ConnFormS connForms[] = {
    {"Create Two Way, ConnId ", 2},
    {"Create Two Way from Conference, ConnId ", 1},
    {"Two Way connection previously held, ConnId ", 0},
    {"Create Two Way from announcement, ConnId ", 2},
    {"Create Two Way from Callwaiting, ConnId ", 2},
    {"Create Two Way from One Way, ConnId ", 2},
    {"Delete Two Way, ConnId ", 0},
    {"Activate Two Way, ConnId ", 2},
    {"Deactivate Two Way, ConnId ", 2},
    {"Hold Two Way, ConnId ", 1},
    {"Retrieve Two Way, ConnId ", 2},
    {"Create One Way, ConnId ", 2},
    {"Create One Way from Two Way, ConnId ", 2},
    {"Delete One Way, ConnId ", 0},
    {"Activate One Way, ConnId ", 2},
    {"Deactivate One Way, ConnId ", 2},
    {"Create Conference from Two Way, ConnId ", 2},
    {"Create Conference, ConnId ", 2},
    {"Delete Conference, ConnId ", 0},
    {"Activate Conference, ConnId ", 0},
    {"Deactivate Conference, ConnId ", 0},
    {"Hold Conference, ConnId ", 1},
    {"Retrieve Conference, ConnId ", 0},
    {"Add to Conference, ConnId ", 1},
    {"Remove from Conference, ConnId ", 1},
    {"Create Announcement, ConnId ", 2},
    {"Delete Announcement, ConnId ", 0},
    {"Activate Announcement, ConnId ", 0},
    {"Deactivate Announcement, ConnId ", 0},
    {"Add to Announcement, ConnId ", 1},
    {"Remove from Announcement, ConnId ", 1},
    {"Create Intrusion, ConnId ", 2},
    {"Delete Intrusion, ConnId ", 0},
    {"Activate Intrusion, ConnId ", 0},
    {"Deactivate Intrusion, ConnId ", 0},
    {"Create Callwaiting, ConnId ", 1},
    {"Delete Callwaiting, ConnId ", 0},
    {"Activate Callwaiting, ConnId ", 0},
    {"Deactivate Callwaiting, ConnId ", 0},
};
const unsigned conferenceFromTwoWay = 16;

char const* const pathForms[] = {
    "Allocate H2M H2M 8Bit, ConnId %08x SO1 ", "Allocate H2M H8M 8Bit, ConnId %08x SO1 ",
    "Allocate H8M H2M 8Bit, ConnId %08x SO1 ", "Allocate H8M H8M 8Bit, ConnId %08x SO1 ",
    "Allocate H8M H8M 4Bit, ConnId %08x SO1 ", "Allocate H2M H2M 4Bit, ConnId %08x SO1 ",
    "Allocate Acm H8M 8Bit, ConnId %08x SO1 ", "Allocate Acm H2M 8Bit, ConnId %08x SO1 ",
};

template <typename T, unsigned N>
constexpr unsigned countOf(T const (&)[N])
{
    return N;
}

}  // namespace

std::string crmon__format(char const* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

char const* toneName(unsigned tone) { return tone < countOf(toneNames) ? toneNames[tone] : "<UNKNOWN>"; }

std::string crmon__timeSlotText(CrMonTraceRecordC const& record, unsigned offset)
{
    // The in-memory time slot: slot, highway, padding, nibble mode.
    static char const* const modes[] = {" ", "L", "H", "B"};
    const unsigned mode = record.u32(offset + 4);
    std::string text = crmon__format("H8M %01d", static_cast<int>(record.u8(offset + 1)));
    text += crmon__format(".%03d", static_cast<int>(record.u8(offset)));
    if (mode < countOf(modes)) text += modes[mode];
    return text;
}

std::string crmon__ipText(unsigned address, char const* first, char const* rest)
{
    std::string text = crmon__format(first, (address >> 24) & 0xFF);
    for (int shift = 16; shift >= 0; shift -= 8) text += crmon__format(rest, (address >> shift) & 0xFF);
    return text;
}

void crmon__connText(CrMonTraceRecordC const& record, std::string& line)
{
    const unsigned type = record.u32(28);
    record.need(52);
    if (type >= countOf(connForms)) {
        line += "[Conns ] Unknown Conns Event ";
        return;
    }
    const ConnFormS& form = connForms[type];
    line += "[Conns ] ";
    line += form.label;
    line += crmon__format("%08x", record.u32(32));
    if (form.objects >= 1) line += crmon__format(", SO %05u", record.u16(36));
    if (form.objects >= 2) line += crmon__format(", SO %05u", record.u16(38));
    if (type == conferenceFromTwoWay) line += crmon__format(", added SO %05u", record.u32(40));
}

void crmon__connPathText(CrMonTraceRecordC const& record, std::string& line)
{
    const unsigned type = record.u32(28);
    record.need(52);
    if (type >= countOf(pathForms)) {
        line += "[Conns ] Unknown Conn Path Event ";
        return;
    }
    line += "[Path  ] ";
    line += crmon__format(pathForms[type], record.u32(32));
    line += crmon__format("%05u SO2 ", record.u16(36));
    line += crmon__format("%05u", record.u16(38));
}

void crmon__noteText(CrMonTraceRecordC const& record, std::string& line)
{
    const unsigned kind = record.u32(28);
    switch (kind) {
    case 0: line += "[Note  ] "; break;
    case 1: line += "[Ace   ] " + crmon__format("Note, SO %05u", record.u16(32)); break;
    case 2: line += "[Error ] "; break;
    case 3: line += "[SwiMgr] Error, "; break;
    case 4: line += "[ConMgr] Error, "; break;
    case 5: line += "[Conns ] " + crmon__format("Error, ConnId %08x, ", record.u32(36)); break;
    case 6: line += "[Ace   ] " + crmon__format("Error, SO %05u", record.u16(32)); break;
    case 7: line += "[Acm   ] " + crmon__format("Error, SO %05u", record.u16(32)); break;
    default: line += "Unknown switching error"; return;
    }
    line += record.text(40);
}

bool crmon__traceLine(void const* record, unsigned size, std::string& line, unsigned char& channel)
{
    const CrMonTraceRecordC fields(record, size);
    line.clear();
    switch (fields.u32(0) & 0xFF) {
    case 0x01: crmon__swiMgrText(fields, line); channel = 1; break;
    case 0x02: crmon__aceText(fields, line); channel = 4; break;
    case 0x03: crmon__connText(fields, line); channel = 3; break;
    case 0x04: crmon__connPathText(fields, line); channel = 2; break;
    case 0x05:
    case 0x06: crmon__noteText(fields, line); channel = 0; break;
    case 0x0A: line = "[Info  ] " + fields.text(28); channel = 0; break;
    case 0x0C: line = "[SwiDev] " + fields.text(28); channel = 5; break;
    case 0x0D: line = "[DSP   ] " + fields.text(28); channel = 6; break;
    case 0x0F: line = "[Quova ] " + fields.text(28); channel = 7; break;
    default: line = "[Error ] Unknown switch command"; channel = 0; break;
    }
    return fields.complete();
}
