// The switching-manager form of 0x6E01: 118 record types in two layouts.

#include "CrMonTraceText.h"

#include "CrSwiAsynchProxyC.h"
#include "DateTimeC.h"
#include "HeapStr.h"
#include "SmPortInterfaceTypeC.h"

std::string crmon__procName(unsigned pid);

namespace {

enum FormEnu {
    ConnIdOnly,
    TwoParties,
    OneParty,
    OnePartyWithRoutes,
    FromCalled,
    Routes,
    Intrusion,
    LocalPort,     // label formats the port reference, then "%u" channel
    LocalPort03,   // the same with "%03u" for the channel
    LocalPortOnly, // no channel
    Mute,
    TreatDtmf,
    StartTone,
    AllocPair,
    AnalogPair,
    AnalogDtmf,
    AnalogOnOff,
    CreateSwitchObj,
    BChanInfo,
    Remote,
    RemoteStopTone,
    RemoteStartTone,
    RemoteCreate,
    SendDtmf,
    RemoteSendDtmf,
    StopDtmf,
    RemoteStopDtmf,
    AllocWaypoint,
    ConfigIp,
    ConfigWaypoint,
    IntraPair,
    IntraOne,
    IntraDelete,
    IntraIntrusion,
    IntraConn52,
    IntraCalled,
    IntraConn36,
    IntraHold,
};

struct FormS {
    unsigned type;
    FormEnu form;
    char const* label;
    char const* other;  // the second label of pairs, the direction of intra forms
};

const FormS forms[] = {
    {2, TwoParties, "Create One Way, ConnId ", nullptr},
    {3, TwoParties, "Create Two Way, ConnId ", nullptr},
    {4, TwoParties, "Create Conference, ConnId ", nullptr},
    {5, TwoParties, "Create Announcement, ConnId ", nullptr},
    {6, ConnIdOnly, "Delete Connection, ConnId ", nullptr},
    {7, FromCalled, "Start One Way, ConnId ", nullptr},
    {8, ConnIdOnly, "Start Two Way, ConnId ", nullptr},
    {9, FromCalled, "Start CallWaiting, ConnId ", nullptr},
    {10, ConnIdOnly, " Stop CallWaiting, ConnId ", nullptr},
    {11, Intrusion, "Start Intrusion, ConnId ", nullptr},
    {12, Intrusion, "Start Silent Intrusion, ConnId ", nullptr},
    {13, ConnIdOnly, "Stop Silent Intrusion, ConnId ", nullptr},
    {14, LocalPort, "Start Handsfree,  pRef,chan:%03u,", nullptr},
    {15, LocalPort, "Stop Handsfree,  pRef,chan:%03u,", nullptr},
    {16, Mute, "Start Mute,  node: %02u", nullptr},
    {17, Mute, "Stop Mute,  node: %02u", nullptr},
    {18, ConnIdOnly, "Start Conferencetone, ConnId ", nullptr},
    {19, OnePartyWithRoutes, "Add To Connection, ConnId ", nullptr},
    {20, OneParty, "Add To Conference, ConnId ", nullptr},
    {21, OneParty, "Remove From Connection, ConnId ", nullptr},
    {22, OneParty, "Remove from Conference, ConnId ", nullptr},
    {23, OneParty, "Add To Announcement, ConnId ", nullptr},
    {24, OneParty, "Remove from Announcement, ConnId ", nullptr},
    {25, OneParty, "Hold Connection, ConnId ", nullptr},
    {26, OneParty, "Ext. Hold Connection, ConnId ", nullptr},
    {27, Routes, "Retrieve Connection, ConnId ", nullptr},
    {28, Routes, "Ext. Retrieve Connection, ConnId ", nullptr},
    {29, Routes, "Activate Connection, ConnId ", nullptr},
    {30, ConnIdOnly, "Deactivate Connection, ConnId ", nullptr},
    {31, CreateSwitchObj, "Create Switch Obj, pRef,chan:%03u,", nullptr},
    {32, RemoteCreate, "Remote Create Switch Obj, NodeId %02u", nullptr},
    {33, LocalPort, "Share Switch Object pRef,chan:%03u,", nullptr},
    {34, LocalPort, "Delete pRef,chan:%03u,", nullptr},
    {35, Remote, "Remote Delete Switch Obj, NodeId %02u", nullptr},
    {36, StartTone, "Start Tone, pRef,chan:%03u,", nullptr},
    {37, RemoteStartTone, "Remote Start Tone, NodeId %02u", nullptr},
    {38, LocalPort, "Stop Tone, pRef,chan:%03u,", nullptr},
    {39, RemoteStopTone, "Remote Stop Tone, NodeId ", nullptr},
    {40, LocalPort03, "Start DTMF Rec, pRef,chan:%03u,", nullptr},
    {41, LocalPort, "Stop DTMF Rec, pRef,chan:%03u,", nullptr},
    {42, Remote, "Remote Start DTMF Rec, NodeId %02u", nullptr},
    {43, Remote, "Remote Stop DTMF Rec, NodeId %02u", nullptr},
    {44, TreatDtmf, "Treat DTMF, pRef,chan:%03u,", nullptr},
    {45, TreatDtmf, "Treat RFC4733 Event, pRef,chan:%03u,", nullptr},
    {46, BChanInfo, "setBChanInfo, pRef,chan:%03u,", nullptr},
    {47, Remote, "Config IP, NodeId %02u", nullptr},
    {48, Remote, "Remote Config IP, NodeId %02u", nullptr},
    {49, LocalPort, "Player Play, pRef,chan:%03u,", nullptr},
    {50, LocalPort, "Player Record, pRef,chan:%03u,", nullptr},
    {51, Remote, "Remote Player Play, NodeId %02u", nullptr},
    {52, Remote, "Remote Player Start Record, NodeId %02u", nullptr},
    {53, LocalPort, "Player Stop Play, pRef,chan:%03u,", nullptr},
    {54, LocalPort, "Player Stop Record, pRef,chan:%03u,", nullptr},
    {55, Remote, "Remote Player Stop Play, NodeId %02u", nullptr},
    {56, Remote, "Remote Player Stop Record, NodeId %02u", nullptr},
    {57, LocalPort, "Player Gets Codec Type, pRef,chan:%03u,", nullptr},
    {58, LocalPort, "Wave Player Played, pRef,chan:%03u,", nullptr},
    {59, LocalPort, "Wave Player Start Moh, pRef,chan:%03u,", nullptr},
    {60, LocalPort, "Wave Player Stop Moh, pRef,chan:%03u,", nullptr},
    {61, AllocPair, "Alloc FskRec, pRef,chan:%03u,", "Dealloc FskRec, pRef,chan:%03u,"},
    {62, Remote, "Remote FskRec, NodeId %02u", nullptr},
    {63, AllocPair, "Alloc/Start FskTrans, pRef,chan:%03u,", "Dealloc/Stop FskTrans, pRef,chan:%03u,"},
    {64, Remote, "Remote FskTrans, NodeId %02u", nullptr},
    {65, LocalPort, "FskMsgSent, pRef,chan:%03u,", nullptr},
    {66, LocalPort, "DualToneAlertSigGen, pRef,chan:%03u,", nullptr},
    {67, Remote, "Remote DualToneAlertSigGen, NodeId %02u", nullptr},
    {68, LocalPort, "Tmo DualToneAlertSig, pRef,chan:%03u,", nullptr},
    {69, LocalPort, "FskPacketStart, pRef,chan:%03u,", nullptr},
    {70, LocalPort, "FskPacketTmo, pRef,chan:%03u,", nullptr},
    {71, AllocPair, "Alloc CongestionToneDet, pRef,chan:%03u,", "Dealloc CongestionToneDet, pRef,chan:%03u,"},
    {72, LocalPort, "CongestionToneDecoded, pRef,chan:%03u,", nullptr},
    {73, AllocPair, "Alloc DualToneRec, pRef,chan:%03u,", "Dealloc DualToneRec, pRef,chan:%03u,"},
    {74, LocalPortOnly, "AnalogModemUpdateDisc, pRef,chan:%03u,", nullptr},
    {75, LocalPort, "Tmo DelayStartAnalogModem, pRef,chan:%03u,", nullptr},
    {76, ConnIdOnly, "Free Connection, ConnId ", nullptr},
    {77, ConnIdOnly, "Alloc Connection, ConnId ", nullptr},
    {78, AnalogPair, "Analog Alloc DtmfRec, pRef:%03u", "Analog Dealloc DtmfRec, pRef:%03u"},
    {79, AnalogPair, "Analog Alloc DialToneDet, pRef:%03u", "Analog Dealloc DialToneDet, pRef:%03u"},
    {80, AnalogPair, "Analog Alloc DtmfTrans, pRef:%03u", "Analog Dealloc DtmfTrans, pRef:%03u"},
    {81, AnalogDtmf, "Analog Send DTMF, pRef:%03u", nullptr},
    {82, AnalogPair, "Analog Start DialTone, pRef:%03u", "Analog Stop DialTone, pRef:%03u"},
    {83, AnalogOnOff, "Analog Switch1WayRec, pRef:%03u", nullptr},
    {84, AnalogOnOff, "Analog Switch1WaySend, pRef:%03u", nullptr},
    {85, LocalPort, "T.38 forced disconnect, pRef,chan:%03u,", nullptr},
    {86, LocalPort03, "Start MF Tone, pRef,chan:%03u,", nullptr},
    {87, LocalPort03, "Stop MF Tone, pRef,chan:%03u,", nullptr},
    {88, LocalPort03, "Start MF Rec, pRef,chan:%03u,", nullptr},
    {89, LocalPort03, "Stop MF Rec, pRef,chan:%03u,", nullptr},
    {90, Remote, "Remote Start MF Tone, NodeId %02u", nullptr},
    {91, Remote, "Remote Stop MF Tone, NodeId %02u", nullptr},
    {92, Remote, "Remote Start MF Rec, NodeId %02u", nullptr},
    {93, Remote, "Remote Stop MF Rec, NodeId %02u", nullptr},
    {94, AllocWaypoint, "Alloc Waypoint, node: %02u", nullptr},
    {95, AllocWaypoint, "Alloc Waypoint, node: %02u", nullptr},
    {96, ConfigIp, "Config IP, NodeId %02u", nullptr},
    {97, ConfigWaypoint, "Config Waypoint, node: %02u", nullptr},
    {98, SendDtmf, "Send DTMF, pRef,chan:%03u,", nullptr},
    {99, RemoteSendDtmf, "Remote Send DTMF, NodeId %02u", nullptr},
    {100, StopDtmf, "Stop DTMF, pRef,chan:%03u,", nullptr},
    {101, RemoteStopDtmf, "Remote Stop DTMF, NodeId %02u", nullptr},
    {102, StopDtmf, "Tmo DTMF, pRef,chan:%03u,", nullptr},
    {103, IntraPair, "Intra2Way, node: %02u", " <=> pRef,chan:%03u,"},
    {104, IntraPair, "Intra1Way, node: %02u", "  -> pRef,chan:%03u,"},
    {105, IntraPair, "IntraAnnounce, node: %02u", " -> pRef,chan:%03u,"},
    {106, IntraOne, "IntraAddToConn, node: %02u", nullptr},
    {107, IntraOne, "IntraRemoveFromConn, node: %02u", nullptr},
    {108, IntraDelete, "Intra delete, connId: ", nullptr},
    {109, IntraIntrusion, "IntraIntrusion, node: %02u", nullptr},
    {110, IntraConn52, "StopIntraSilentIntrusion, node: %02u", nullptr},
    {111, IntraCalled, "StartIntraCallWaiting, node: %02u", nullptr},
    {112, IntraConn36, "StartIntraConferenceTone, node: %02u", nullptr},
    {113, IntraConn52, "StopIntraCallWaiting, node: %02u", nullptr},
    {114, IntraConn36, "IntraActivate, node: %02u", nullptr},
    {115, IntraConn36, "IntraDeactivate, node: %02u", nullptr},
    {116, IntraHold, "IntraHold, node: %02u", nullptr},
    {117, IntraConn36, "IntraRetrieve, node: %02u", nullptr},
};

const unsigned lastSwiMgrType = 117;
const unsigned allocConnection = 77;

// Port-reference layout: port reference 1 and its channel, port reference 2
// and its channel, values b, e and f.
const unsigned pref1 = 36, chan1 = 40, pref2 = 44, chan2 = 48, valueB = 52, valueE = 56, valueF = 60;

std::string partyText(CrMonTraceRecordC const& r, char const* label, unsigned prefAt, unsigned chanAt)
{
    return crmon__format(label, r.u16(prefAt)) + crmon__format("%u", r.u32(chanAt));
}

std::string routesText(CrMonTraceRecordC const& r)
{
    return crmon__format(" route1:%03u", r.u32(valueE)) + crmon__format(" route2:%03u", r.u32(valueF));
}

std::string hex8(CrMonTraceRecordC const& r, unsigned offset) { return crmon__format("%08x", r.u32(offset)); }

// Plain layout: value 1 at +32 to value 6 at +52; "(+36)" and the like read
// 32 bits there.
std::string plainParty(CrMonTraceRecordC const& r, char const* format, unsigned prefAt, unsigned chanAt)
{
    return crmon__format(format, r.u32(prefAt)) + crmon__format("%u", r.u32(chanAt));
}

std::string portTypeName(unsigned type)
{
    HeapStr name;
    SmPortInterfaceTypeC(static_cast<unsigned char>(type)).toStr(name);
    return name.cstr();
}

std::string timeText(CrMonTraceRecordC const& r)
{
    DateTimeC const when(static_cast<unsigned short>(r.u16(8)), static_cast<unsigned char>(r.u8(10)),
                         static_cast<unsigned char>(r.u8(11)), static_cast<unsigned char>(r.u8(12)),
                         static_cast<unsigned char>(r.u8(13)), static_cast<unsigned char>(r.u8(14)), r.u32(20));
    HeapStr text;
    when.toStr(text);
    return text.cstr();
}

unsigned ownNode() { return static_cast<unsigned short>(CrSwiAsynchProxyC::getLocalNodeId()); }

void formText(CrMonTraceRecordC const& r, FormS const& f, std::string& line)
{
    const char* label = f.label;
    switch (f.form) {
    case ConnIdOnly:
        line += label + hex8(r, 32);
        if (f.type == allocConnection) line += crmon__format(", ConnectionSlot %u", r.u32(valueB));
        return;
    case TwoParties:
        line += label + hex8(r, 32) + partyText(r, ", pRef,chan:%03u,", pref1, chan1) +
                partyText(r, ", pRef,chan:%03u,", pref2, chan2) + routesText(r);
        return;
    case OneParty: line += label + hex8(r, 32) + partyText(r, ", pRef,chan:%03u,", pref1, chan1); return;
    case OnePartyWithRoutes:
        line += label + hex8(r, 32) + partyText(r, ", pRef,chan:%03u,", pref1, chan1) + routesText(r);
        return;
    case FromCalled:
        line += label + hex8(r, 32) + partyText(r, ", from pRef,chan:%03u,", pref1, chan1) +
                partyText(r, ", called pRef,chan:%03u,", pref2, chan2);
        return;
    case Routes: line += label + hex8(r, 32) + routesText(r); return;
    case Intrusion:
        line += label + hex8(r, 32) + partyText(r, ", intruder pRef,chan:%03u,", pref1, chan1) +
                partyText(r, ", intrudee pRef,chan:%03u,", pref2, chan2) + crmon__format(" route:%03u", r.u32(valueE));
        return;
    case LocalPort: line += partyText(r, label, pref1, chan1); return;
    case LocalPort03: line += crmon__format(label, r.u16(pref1)) + crmon__format("%03u", r.u32(chan1)); return;
    case LocalPortOnly: line += crmon__format(label, r.u16(pref1)); return;
    case Mute: line += crmon__format(label, r.u32(valueB)) + partyText(r, ", pRef,chan:%03u,", pref1, chan1); return;
    case TreatDtmf: line += partyText(r, label, pref1, chan1) + crmon__format(", info:0x%08X", r.u32(valueE)); return;
    case StartTone:
        line += partyText(r, label, pref1, chan1) + ", Tone " + toneName(r.u32(valueB));
        if (r.u32(valueE) != 0) line += crmon__format(", route:%03u", r.u32(valueE));
        return;
    case AllocPair: line += partyText(r, r.u32(valueB) != 0 ? label : f.other, pref1, chan1); return;
    case AnalogPair: line += crmon__format(r.u32(valueB) != 0 ? label : f.other, r.u16(pref1)); return;
    case AnalogDtmf: line += crmon__format(label, r.u16(pref1)) + crmon__format(" Tone: %2u", r.u32(valueB)); return;
    case AnalogOnOff: line += crmon__format(label, r.u16(pref1)) + (r.u32(valueB) != 0 ? " ON" : " OFF"); return;
    case CreateSwitchObj: {
        const std::string number = r.text(64);
        line += partyText(r, label, pref1, chan1) + ", Type " + portTypeName(r.u32(valueB)) + ", Number " +
                (number.empty() ? "unknwon" : number);
        return;
    }
    case BChanInfo:
        line += partyText(r, label, pref1, chan1);
        switch (r.u32(valueB)) {
        case 0: line += partyText(r, ", assign, syBase pRef,chan:%03u,", pref2, chan2); return;
        case 1: line += partyText(r, ", assign2nd, syBase pRef,chan:%03u,", pref2, chan2); return;
        case 2: line += ", switch"; return;
        case 3: line += ", deass"; return;
        case 4: line += ", deass2nd"; return;
        default: line += ", ???"; return;
        }
    case Remote: line += crmon__format(label, r.u32(32)) + plainParty(r, ", pRef,chan:%03u,", 36, 40); return;
    case RemoteStopTone:
        line += label + crmon__format("%02u", r.u32(32)) + plainParty(r, ", pRef,chan:%03u,", 36, 40);
        return;
    case RemoteStartTone:
        line += crmon__format(label, r.u32(32)) + plainParty(r, ", pRef,chan:%03u,", 36, 40) + ", Tone " +
                toneName(r.u32(44));
        return;
    case RemoteCreate:
        line += crmon__format(label, r.u32(32)) + crmon__format(", pRef,chan:%u,", r.u32(40)) +
                crmon__format("%03u", r.u32(44)) + ", Type " + portTypeName(r.u32(36));
        return;
    case SendDtmf:
    case RemoteSendDtmf: {
        line += f.form == SendDtmf ? plainParty(r, label, 36, 40)
                                   : crmon__format(label, r.u32(32)) + plainParty(r, ", pRef,chan:%03u,", 36, 40);
        const std::string sign = r.text(56);
        if (!sign.empty()) line += ", Sign " + sign;
        return;
    }
    case StopDtmf: line += plainParty(r, label, 40, 44); return;
    case RemoteStopDtmf: line += crmon__format(label, r.u32(32)) + plainParty(r, ", pRef,chan:%03u,", 40, 44); return;
    case AllocWaypoint: line += crmon__format(label, r.u32(32)) + plainParty(r, ", pRef,chan:%03u,", 36, 40); return;
    case ConfigIp:
        line += crmon__format(label, r.u32(32)) + plainParty(r, ", pRef,chan:%03u,", 36, 40) +
                crmon__format(" route:%03u", r.u32(44));
        return;
    case ConfigWaypoint:
        line += crmon__format(label, r.u32(32)) + plainParty(r, ", pRef,chan:%03u,", 36, 40) +
                crmon__format(" srcPort:%05u ", r.u32(44)) + crmon__ipText(r.u32(48), "destIP: %03u.", "%03u.");
        line.back() = ':';
        line += crmon__format("%05u", r.u32(52));
        return;
    case IntraPair:
        line += crmon__format(label, r.u32(32)) + plainParty(r, ", pRef,chan:%03u,", 36, 40) +
                plainParty(r, f.other, 44, 48) + crmon__format(" ConnId %08x", r.u32(52));
        return;
    case IntraOne:
        line += crmon__format(label, r.u32(32)) + plainParty(r, " -> pRef,chan:%03u,", 36, 40) +
                crmon__format(" ConnId %08x", r.u32(44));
        return;
    case IntraDelete: line += label + hex8(r, 32); return;
    case IntraIntrusion:
        line += crmon__format(label, r.u32(32)) + plainParty(r, ",intruder pRef,chan:%03u,", 36, 40) +
                plainParty(r, " intrudee pRef,chan:%03u,", 44, 48) + crmon__format(" ConnId %08x", r.u32(52));
        return;
    case IntraConn52: line += crmon__format(label, r.u32(32)) + crmon__format(" ConnId %08x", r.u32(52)); return;
    case IntraCalled:
        line += crmon__format(label, r.u32(32)) + plainParty(r, ",called pRef,chan:%03u,", 36, 40) +
                crmon__format(" ConnId %08x", r.u32(44));
        return;
    case IntraConn36: line += crmon__format(label, r.u32(32)) + crmon__format(" ConnId %08x", r.u32(36)); return;
    case IntraHold:
        line += crmon__format(label, r.u32(32)) + plainParty(r, "  pRef,chan:%03u,", 36, 40) +
                crmon__format(" ConnId %08x", r.u32(44));
        return;
    }
}

// The plain layout is 60 bytes at least, the port-reference layout 68.
bool plainLayout(unsigned type)
{
    switch (type) {
    case 0: case 1: case 32: case 35: case 37: case 39: case 42: case 43: case 47: case 48: case 51: case 52:
    case 55: case 56: case 62: case 64: case 67:
        return true;
    default: return type >= 90;
    }
}

bool conMgrType(unsigned type) { return (type >= 94 && type <= 97) || (type >= 103 && type <= lastSwiMgrType); }

}  // namespace

void crmon__swiMgrText(CrMonTraceRecordC const& r, std::string& line)
{
    const unsigned type = r.u32(28);
    if (type > lastSwiMgrType) {
        line += "[SwiMgr/ConMgr   ] Unknown SwiMgr/ConMgr Event ";
        return;
    }
    r.need(plainLayout(type) ? 60 : 68);
    if (type == 0) {
        line += timeText(r) + crmon__format(" Start NodeId %02u", ownNode()) + " from Proc: " + crmon__procName(r.u32(32));
        return;
    }
    if (type == 1) {
        line += timeText(r) + crmon__format(" duration in us: %08u", r.u32(24)) +
                crmon__format(" End   NodeId %02u", ownNode());
        return;
    }
    line += conMgrType(type) ? "[ConMgr] " : "[SwiMgr] ";
    for (FormS const& form : forms)
        if (form.type == type) formText(r, form, line);
}
