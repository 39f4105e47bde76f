// The endpoint form of 0x6E02: 80 record types of endpoints, mixers, IP
// media and time slots.

#include "CrMonTraceText.h"

#include "ArMedCodecType.h"

namespace {

const unsigned lastAceType = 79;
const unsigned aceObjectId = 32;
const unsigned slot1 = 36, slot2 = 44;  // time-slot layout

// Types whose line is the label formatting the object identifier alone.
struct PlainS {
    unsigned type;
    char const* label;
};
const PlainS plainForms[] = {
    {0, "Create, SO %05u"},
    {2, "Delete, SO %05u"},
    {3, "Delete, SO %05u"},
    {4, "Set Read Access, SO %05u"},
    {5, "Set Write Access, SO %05u"},
    {6, "Reset Read Access, SO %05u"},
    {7, "Reset Write Access, SO %05u"},
    {8, "Reset Access, SO %05u"},
    {9, "Two Way, SO %05u"},
    {10, "Disconnect, SO %05u"},
    {11, "Disconnect, SO %05u"},
    {12, "Connect Conference, SO %05u"},
    {13, "Connect Intrusion, SO %05u"},
    {14, "Connect CallWaiting, SO %05u"},
    {15, "Connect Announcement, SO %05u"},
    {19, "IP Disconnect, SO %05u"},
    {22, "Link 1, SO %05u"},
    {23, "Link 2, SO %05u"},
    {24, "Link 3, SO %05u"},
    {25, "Unlink 1, SO %05u"},
    {26, "Unlink 2, SO %05u"},
    {27, "Unlink 3, SO %05u"},
    {28, "Start Mute, SO %05u"},
    {29, "Stop Mute, SO %05u"},
    {30, "Start Mute, SO %05u"},
    {31, "Stop Mute, SO %05u"},
    {33, "Stop Tone, SO %05u"},
    {36, "Disconnect Tone, SO %05u"},
    {37, "Disconnect Tone, SO %05u"},
    {41, "Stop Dtmf, SO %05u"},
    {42, "Alloc Dtmf TX, SO %05u"},
    {43, "Dealloc Dtmf TX, SO %05u"},
    {45, "Stop Dtmf TX, SO %05u"},
    {46, "Start Dial Tone Detect, SO %05u"},
    {47, "Stop Dial Tone Detect, SO %05u"},
    {48, "Set B Channel, SO %05u"},
    {50, "Release B Channel, SO %05u"},
    {52, "Start DTMF Receiver, SO %05u"},
    {53, "Stop DTMF Receiver, SO %05u"},
    {56, "Start FSK Receiver, SO %05u"},
    {57, "Stop FSK Receiver, SO %05u"},
    {58, "Start FSK Transmitter, SO %05u"},
    {59, "Stop FSK Transmitter, SO %05u"},
    {60, "Start Dual Tone Alert Sig, SO %05u"},
    {61, "Stop Dual Tone Alert Sig, SO %05u"},
    {62, "Start Congestion Tone Det, SO %05u"},
    {63, "Stop Congestion Tone Det, SO %05u"},
    {64, "Start Dual Tone Receiver, SO %05u"},
    {65, "Stop Dual Tone Receiver, SO %05u"},
    {66, "Start Analog Modem, SO %05u"},
    {67, "Stop AnalogModem, SO %05u"},
    {74, "Disconnect Tx, SO %05u"},
    {75, "Disconnect Rx, SO %05u"},
    {77, "Stop MF Tone, SO %05u"},
    {79, "Stop MF Receiver, SO %05u"},
};

char const* prefix(unsigned type)
{
    switch (type) {
    case 0: case 2: case 22: case 23: case 24: case 25: case 26: case 27: case 32: case 33: case 49:
        return "[Acs   ] ";
    case 8: case 11: case 12: case 13: case 14: case 15: case 30: case 31: case 35: case 37: case 39: case 70:
        return "[Acm   ] ";
    case 16: case 17: case 18: case 19: return "[IPinfo] ";
    case 51: return "[AceDec] ";
    case 71: case 72: case 73: return "[Ts    ] ";
    default: return "[Ace   ] ";
    }
}

std::string so(CrMonTraceRecordC const& r, char const* label) { return crmon__format(label, r.u16(aceObjectId)); }

std::string dtmfSign(unsigned sign)
{
    if (sign <= 9) return std::string(1, static_cast<char>('0' + sign));
    if (sign <= 13) return std::string(1, static_cast<char>('A' + sign - 10));
    if (sign == 14) return "*";
    if (sign == 15) return "#";
    return {};
}

std::string codecName(unsigned codec)
{
    HeapStr name;
    ArMedCodecType(static_cast<ArMedCodecType::Values>(codec)).toStr(name);
    return name.cstr();
}

std::string frameLength(unsigned length, bool t38)
{
    switch (length) {
    case 0: return "Unspecified";
    case 10: return "10ms";
    case 20: return "20ms";
    case 30: return "30ms";
    default: return t38 ? "variable" : "illegal";
    }
}

// Codec, frame length, payload and VAD of the IP forms.
std::string mediaText(CrMonTraceRecordC const& r, bool withVadForT38)
{
    const bool t38 = r.u32(48) == ArMedCodecType::T38;
    std::string text = "\r\n         Codec: " + codecName(r.u32(48)) + ", Frame length: " + frameLength(r.u32(52), t38);
    if (t38) {
        text += ", Tel. Event Payload: n/a";
        if (withVadForT38) text += ", VAD: n/a";
        return text;
    }
    text += crmon__format(", Tel. Event Payload: %5u", r.u32(56));
    text += r.u32(60) != 0 ? ", VAD: on" : ", VAD: off";
    return text;
}

std::string assignText(CrMonTraceRecordC const& r, unsigned kind, char const* syBaseFormat)
{
    switch (kind) {
    case 0: return crmon__format(", assign, syBase pRef,chan:%03u,", r.u32(40)) + crmon__format(syBaseFormat, r.u32(44));
    case 1:
        return crmon__format(", assign2nd, syBase pRef,chan:%03u,", r.u32(40)) + crmon__format(syBaseFormat, r.u32(44));
    case 2: return ", switch";
    case 3: return ", deass";
    case 4: return ", deass2nd";
    default: return ", ???";
    }
}

std::string bChannelType(CrMonTraceRecordC const& r)
{
    switch (r.u32(36)) {
    case 0: return crmon__format("Assign port %03d", static_cast<int>(r.u32(40))) +
                   crmon__format(", chan %03d", static_cast<int>(r.u32(44)));
    case 1: return crmon__format("Assign2nd port %03d", static_cast<int>(r.u32(40))) +
                   crmon__format(", chan %03d", static_cast<int>(r.u32(44)));
    case 2: return "Switch";
    case 3: return "Deassign";
    case 4: return "Deassign2ndChan";
    default: return "Error";
    }
}

std::string t38Text(CrMonTraceRecordC const& r)
{
    std::string text = so(r, "Configure T38, SO %05u") + crmon__format(" Max. rate: %u", r.u32(36)) +
                       " Fill bit removal: " + (r.u32(40) != 0 ? "yes" : "no") + ", Rate management: ";
    switch (r.u32(44)) {
    case 0: text += "local TCF"; break;
    case 1: text += "transferred TCF"; break;
    default: text += "unknown "; break;
    }
    text += "\r\n         " + crmon__format("Max buffer size: %u", r.u32(48)) +
            crmon__format(", Max datagram size: %u", r.u32(52));
    switch (r.u32(56)) {
    case 0: text += ", FEC: no, Redundancy: no"; break;
    case 1: text += ", FEC: yes (1), Redundancy: no"; break;
    case 2: text += ", FEC: no, Redundancy: yes (1)"; break;
    default: text += ", FEC/Redundancy: unknown"; break;
    }
    text += ", Direction: ";
    switch (r.u32(60)) {
    case 0: text += "send"; break;
    case 1: text += "receive"; break;
    default: text += "undefined"; break;
    }
    return text;
}

std::string configureIpText(CrMonTraceRecordC const& r)
{
    std::string text = so(r, "Configure IP, SO %05u") + crmon__format(", src UDP Port %05u", r.u32(36)) +
                       crmon__ipText(r.u32(40), ", dest IP Address %03u", ".%03u") +
                       crmon__format(", dest UDP Port %05u", r.u32(44)) + mediaText(r, false) +
                       "\r\n         SRTP encryption: ";
    switch (r.u32(64) & 0xFF) {
    case 0: text += "None"; break;
    case 1: text += "AesCm128HmacSha180"; break;
    case 2: text += "AesCm128HmacSha132"; break;
    default: break;
    }
    return text;
}

std::string ipConnectText(CrMonTraceRecordC const& r, char const* label)
{
    return label + crmon__format("%05u", r.u16(aceObjectId)) + crmon__format(", srcUDP %5u", r.u32(36)) +
           crmon__ipText(r.u32(40), ", dest IP %03u", ".%03u") + crmon__format(" dest UDP %5u", r.u32(44)) +
           mediaText(r, true);
}

std::string mode(unsigned forward) { return forward != 0 ? ", Mode: Forward" : ", Mode: Backward"; }

std::string aceFormText(CrMonTraceRecordC const& r, unsigned type)
{
    for (PlainS const& form : plainForms)
        if (form.type == type) return so(r, form.label);
    switch (type) {
    case 1:
        return so(r, "Create, SO %05u") + ", PortRef " + std::to_string(r.u32(36)) + ", BCh " +
               std::to_string(r.u32(40));
    case 16: return ipConnectText(r, "IP connTwoWay, SO ");
    case 17: return ipConnectText(r, "IP connRx, SO ");
    case 18: return ipConnectText(r, "IP connTx, SO ");
    case 20: return configureIpText(r);
    case 21: return t38Text(r);
    case 32: return so(r, "Start Tone, SO %05u") + ", Tone:" + toneName(r.u32(36));
    case 34:
    case 35: return so(r, "Connect Tone, SO %05u") + ", Tone " + crmon__timeSlotText(r, slot1);
    case 38:
    case 39: return so(r, "Change Tone, SO %05u") + ", Tone " + crmon__timeSlotText(r, slot1);
    case 40: return so(r, "Start Dtmf, SO %05u") + ", Sign " + dtmfSign(r.u32(36));
    case 44: return so(r, "Send Dtmf, SO %05u, dspSign ") + crmon__format("%02u", r.u32(36));
    case 49: return so(r, "SetBChanInfo, SO %05u") + assignText(r, r.u32(36), "%03u");
    case 51: return so(r, "B-Ch info, SO %05u") + ", Type:" + bChannelType(r);
    case 54: return so(r, "Treat Decoded DTMF Sign, SO %05u, Sign ") + std::string(1, static_cast<char>(r.u32(36)));
    case 55:
        return so(r, "Treat Decoded RFC4733 event, SO %05u, Sign ") + std::string(1, static_cast<char>(r.u32(36)));
    case 68:
    case 69: {
        // ", TS h" and then the slot text after "H8M h".
        const std::string slot = crmon__timeSlotText(r, slot1);
        return so(r, type == 68 ? "Connect Tx, SO %05u" : "Connect Rx, SO %05u") +
               crmon__format(", TS %01d", static_cast<int>(r.u8(slot1 + 1))) + slot.substr(slot.find('.'));
    }
    case 70:
        return so(r, "Set Access, SO %05u") + ", Read " + crmon__timeSlotText(r, slot1) + ", Write " +
               crmon__timeSlotText(r, slot2);
    case 71: return "Allocate Timeslot, " + crmon__timeSlotText(r, slot1);
    case 72: return "Deallocate Timeslot, " + crmon__timeSlotText(r, slot1);
    case 73: return "Error, Failed to Allocate Timeslot, " + crmon__timeSlotText(r, slot1);
    case 76: return so(r, "Start MF Tone, SO %05u") + crmon__format(" , Tone %d", static_cast<int>(r.u32(36))) + mode(r.u32(40));
    case 78: return so(r, "Start MF Receiver, SO %05u") + mode(r.u32(36));
    default: return {};
    }
}

}  // namespace

void crmon__aceText(CrMonTraceRecordC const& r, std::string& line)
{
    const unsigned type = r.u32(28);
    if (type > lastAceType) {
        line += "[Ace   ] Unknown ACE Event ";
        return;
    }
    // The time-slot layout is 52 bytes, the other one 72 at least.
    const bool timeSlots = (type >= 34 && type <= 35) || (type >= 38 && type <= 39) || (type >= 68 && type <= 73);
    r.need(timeSlots ? 52 : 72);
    line += prefix(type) + aceFormText(r, type);
}
