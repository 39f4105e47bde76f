// brol's DSP manager with the IP endpoints made for real in a thread
// registered as the switching process "crSwiContProc": the test names each
// operation in a line (program/dspClientProtocol.h) and reads the answer
// "ok|fail error=<n> conn=<n> term=<n> rollback=<0|1> status=<n> id=<n> ts=<n>
// ip=<n> rd=<h/s> wr=<h/s> own=<h/s> tone=<n> result=<n>" (a slot "-" when
// undefined; ip and tone of the endpoint kind that has them).
//
// Lines: "switch <name> <port> <channel>", "phone <name> <port> <channel>
// <protocol>", "drop <name>", "attach <phone> <switch|->", "configure
// <name> [key=value...]", "update <name> <direction> [key=value...]"
// (keys: codec frame lport laddr pport paddr dir fop t38dir route te tx rx
// updport vad cng rtcp), "partner <name> <type>", "owner <name> <connId>", "access <name> <connId> <read 0|1>
// <write 0|1>", "tx|rx|twoway|setrx <name> <hw> <slot>", "untx|unrx|untwoway
// <name>", "tone|change <name> <hw> <slot>", "untone <name>", "start <name>
// <tone>", "stop <name>", "dtmfrx|dtmftx <name> <sign>", "undtmfrx|undtmftx
// <name>", "receiver <name> <c 0|1>", "unreceiver <name>", "display
// <name>", "ipinfo <phone> [key=value...]", "releaseb|setb <name>", "state <name> <n>", "conntype <name>
// <n>", "path <name> <other>" (the two joined both ways as a connection joins
// them), "unpath <name>", "mute|unmute <name>", "recslots <name>" (the slots as "got=<rx>,<tx>"), "definetone <phone>
// <length>" (bytes 0, 1, 2 ...), "moh <source> <ipphones 0|1>", "t38request",
// "mark <process> <sigNo>" (an empty signal to the process, behind what the
// thread sent it before).

#include "program/dspCallLoop.h"

#include "CrAceIPMediaSwitchC.h"
#include "CrAceIpPhoneC.h"
#include "CrAcsC.h"
#include "CrConChannelEndC.h"
#include "CrConConnPathC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "CrDspManProcC.h"
#include "CrIsSignalBridgeC.h"
#include "CrMgrMusicOnHoldC.h"
#include "CrSwiAsynchProxyC.h"
#include "CrSwiContProcId.h"
#include "CrSwiEndpointHooks.h"
#include "CrSwiThreads.h"
#include "MyAceResourcesC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "oselmainprogram.h"
#include "oselthread.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

const char oselProgramName[] = "brol";

namespace {

using Words = std::istringstream;

std::map<std::string, CrAceC*> endpoints;
// The paths by the name of their first endpoint.
std::map<std::string, CrConConnPathC*> paths;
const unsigned pathConnId = 0x2300;

unsigned number(Words& in)
{
    std::string word;
    in >> word;
    return static_cast<unsigned>(strtoul(word.c_str(), nullptr, 0));
}

CrConTimeSlotC slotOf(Words& in)
{
    const unsigned highway = number(in);
    const unsigned slot = number(in);
    return CrConTimeSlotC(static_cast<unsigned char>(highway), static_cast<unsigned char>(slot));
}

std::string slotText(CrConTimeSlotC const& slot)
{
    return slot.isDefined() ? std::to_string(slot.highway()) + "/" + std::to_string(slot.slot()) : "-";
}

// A crypto attribute travels in one word, "~" for each blank.
std::string spaced(std::string text)
{
    for (char& c : text)
        if (c == '~') c = ' ';
    return text;
}

// The details of a configure or update: a G.711 call leg unless changed.
CrIPInformationC detailsOf(Words& in)
{
    CrIPInformationC d;
    d.routeStatusSuccess = true;
    d.codecType = 1;
    d.frameLength = 20;
    d.localUdpPort = 5004;
    d.localIpAddress = 0x0A000001;
    d.peerUdpPort = 6004;
    d.peerIpAddress = 0x0A000002;
    d.mediaDirection = ArMedDirectionSendReceive;
    d.auxiliary.telEventPayloadType = 101;
    std::string word;
    while (in >> word) {
        const size_t equals = word.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = word.substr(0, equals);
        const std::string text = word.substr(equals + 1);
        const unsigned value = static_cast<unsigned>(strtoul(text.c_str(), nullptr, 0));
        if (key == "codec") d.codecType = value;
        else if (key == "frame") d.frameLength = value;
        else if (key == "lport") d.localUdpPort = static_cast<unsigned short>(value);
        else if (key == "laddr") d.localIpAddress = value;
        else if (key == "pport") d.peerUdpPort = static_cast<unsigned short>(value);
        else if (key == "paddr") d.peerIpAddress = value;
        else if (key == "dir") d.mediaDirection = ArMedDirectionEnu(value);
        else if (key == "fop") d.fopToneDetection = value != 0;
        else if (key == "t38dir") d.t38Direction = CrT38DirectionEnu(value);
        else if (key == "route") d.routeStatusSuccess = value != 0;
        else if (key == "te") d.auxiliary.telEventPayloadType = static_cast<unsigned short>(value);
        else if (key == "updport") d.updatePortRefNr = static_cast<unsigned short>(value);
        else if (key == "vad") d.auxiliary.voiceActivityDetection = value != 0;
        else if (key == "cng") d.auxiliary.comfortNoise = value != 0;
        else if (key == "rtcp") d.auxiliary.rtcpHandling = ArMedAuxiliary::RtcpHandling(value);
        else if (key == "tx") snprintf(d.txCryptoText, sizeof d.txCryptoText, "%s", spaced(text).c_str());
        else if (key == "rx") snprintf(d.rxCryptoText, sizeof d.rxCryptoText, "%s", spaced(text).c_str());
    }
    return d;
}

struct OutcomeS {
    bool done = false;
    CrConErrorC error;
    CrConDtmfEnum status = CrConDtmfEnum(0);
    long value = -1;
    std::string got;
};

CrConChannelEndC endOf(Words& in)
{
    const CrConTimeSlotC slot = slotOf(in);
    return CrConChannelEndC(7, slot, slot);
}

bool endpointCall(std::string const& op, CrAceC& ace, Words& in, OutcomeS& out)
{
    CrConErrorC& e = out.error;
    if (op == "configure") return ace.configureIP(e, detailsOf(in));
    if (op == "update") {
        const auto direction = ArMedDirectionEnu(number(in));
        return ace.updateIP(e, detailsOf(in), direction);
    }
    if (op == "ipinfo") return dynamic_cast<CrAceIpPhoneC&>(ace).setIpPhoneIpInfo(detailsOf(in)), true;
    if (op == "partner") return ace.setPartnerType(CrAcsTypeEnum(number(in))), true;
    if (op == "owner") return ace.setOwnerConnId(number(in)), true;
    if (op == "access") {
        const unsigned connId = number(in);
        const bool read = number(in) != 0, write = number(in) != 0;
        bool granted = false;
        bool done = true;
        if (read) done = ace.setReadAccess(e, connId, nullptr, granted) && done;
        if (write) done = ace.setWriteAccess(e, connId, nullptr, granted) && done;
        return done;
    }
    if (op == "tx") return ace.connectTxTs(e, endOf(in));
    if (op == "rx") return ace.connectRxTs(e, endOf(in));
    if (op == "twoway") return ace.connectTwoWay(e, endOf(in));
    if (op == "setrx") {
        CrConTimeSlotC slot = slotOf(in);
        return ace.setRxTs(slot);
    }
    if (op == "untx") return ace.disconnectTxTs(e);
    if (op == "unrx") return ace.disconnectRxTs(e);
    if (op == "untwoway") return ace.disconnectTwoWay(e);
    if (op == "tone") return ace.connectTone(e, slotOf(in), crDspAttenuationEnum(0));
    if (op == "change") return ace.changeTone(e, slotOf(in), crDspAttenuationEnum(0));
    if (op == "untone") return ace.disconnectTone(e);
    if (op == "start") return ace.startTone(e, CrToneEnum(number(in)));
    if (op == "stop") return ace.stopTone(e);
    if (op == "dtmfrx") return ace.startDtmfSignToRx(e, out.status, crDspToneEnum(number(in)));
    if (op == "dtmftx") return ace.startDtmfSignToTx(e, out.status, crDspToneEnum(number(in)));
    if (op == "undtmfrx") return ace.stopDtmfSignToRx(e, out.status);
    if (op == "undtmftx") return ace.stopDtmfSignToTx(e, out.status);
    if (op == "receiver")
        return ace.startDtmfReceiver(e, SmPortReferenceC(0), 0, ArSigSwitchProcessIdEnu(1), SmPortReferenceC(3), 4,
                                     false, false, number(in) != 0);
    if (op == "unreceiver") return ace.stopDtmfReceiver(e);
    if (op == "display") return ace.display(), true;
    if (op == "releaseb") return ace.releaseBChannel(), true;
    if (op == "setb") return ace.setBChannel(9), true;
    if (op == "state") return ace.setConnState(number(in)), true;
    if (op == "conntype") return ace.setConnectionType(e, ConnectionEnum(number(in)));
    if (op == "mute") return ace.startMute(e);
    if (op == "unmute") return ace.stopMute(e);
    if (op == "recslots") {
        CrConTimeSlotC rx, tx;
        const bool found = ace.getRecordingTimeslots(rx, tx);
        out.got = slotText(rx) + "," + slotText(tx);
        return found;
    }
    if (op == "definetone") {
        std::string bytes(number(in), '\0');
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i);
        return dynamic_cast<CrAceIpPhoneC&>(ace).sendDefineToneCmd(static_cast<unsigned short>(bytes.size()),
                                                                   reinterpret_cast<unsigned char const*>(bytes.data()));
    }
    if (op == "h2m") {
        unsigned char highway = 0, slot = 0;
        out.value = ace.getH2MHighwayTimeslot(highway, slot);
        return highway == CrAceC::Undefined && slot == CrAceC::Undefined;
    }
    return false;
}

std::string describe(OutcomeS const& out, CrAceC const* ace)
{
    std::ostringstream text;
    text << (out.done ? "ok" : "fail") << " error=" << out.error.getError() << " conn=" << out.error.getConnId()
         << " term=" << out.error.getTermType() << " rollback=" << (out.error.getRollback() ? 1 : 0)
         << " status=" << out.status;
    if (ace != nullptr) {
        MyAceResourcesC* res = const_cast<CrAceC*>(ace)->getResourceP();
        text << " id=" << ace->id() << " ts=" << ace->connState();
        if (auto const* sw = dynamic_cast<CrAceIPMediaSwitchC const*>(ace)) text << " ip=" << sw->getIpState();
        if (auto const* phone = dynamic_cast<CrAceIpPhoneC const*>(ace))
            text << " ip=" << phone->getVoipState() << " tone=" << unsigned(phone->getCurrentTone());
        text << " rd=" << slotText(res->myReadTs) << " wr=" << slotText(res->myWriteTs)
             << " own=" << slotText(res->myOwnWriteTs);
    }
    text << " result=" << out.value;
    if (!out.got.empty()) text << " got=" << out.got;
    return text.str();
}

std::string call(std::string const& line)
{
    Words in(line);
    std::string op, name;
    in >> op;
    OutcomeS out;
    if (op == "moh") {
        const unsigned source = number(in);
        const bool phones = number(in) != 0;
        CrMgrMusicOnHoldC* moh = CrMgrMusicOnHoldC::getInstance();
        moh->setMohSettings(CrSwiAsynchProxyC::getLocalNodeId(), CrMusicSourceC(static_cast<unsigned char>(source)),
                            CrMusicVolumeC(0));
        out.done = moh->setMohForIPPhones(CrSwiAsynchProxyC::getLocalNodeId(), phones);
        return describe(out, nullptr);
    }
    if (op == "t38request") {
        CrIsSignalBridgeC::sendIsT38SwitchingReqSig(1, 0x0203, 0x0405, 6, 0x0708, 0x090A, 0x0B0C0D0E0F101112ull);
        out.done = true;
        return describe(out, nullptr);
    }
    in >> name;
    if (op == "switch" || op == "phone") {
        const unsigned port = number(in), channel = number(in);
        const SmPortReferenceC ref(static_cast<unsigned short>(port));
        delete endpoints[name];
        endpoints[name] = op == "switch" ? static_cast<CrAceC*>(new CrAceIPMediaSwitchC(ref, channel))
                                         : new CrAceIpPhoneC(ref, channel, CrAceProtocolEnum(number(in)),
                                                             SmCountryEnum());
        out.done = true;
        return describe(out, endpoints[name]);
    }
    auto found = endpoints.find(name);
    if (found == endpoints.end() || found->second == nullptr) return "fail unknown " + name;
    CrAceC* ace = found->second;
    if (op == "drop") {
        delete ace;
        endpoints.erase(found);
        out.done = true;
        return describe(out, nullptr);
    }
    if (op == "path") {
        std::string other;
        in >> other;
        CrConConnPathC* path = nullptr;
        CrConConnPathC::evaluatePath(pathConnId, ace, endpoints[other], path);
        paths[name] = path;
        out.done = path->allocate(out.error) && path->connectTwoWay(out.error, nullptr, pathConnId);
        return describe(out, ace);
    }
    if (op == "unpath") {
        CrConConnPathC* path = paths[name];
        paths.erase(name);
        if (path == nullptr) return "fail no path " + name;
        path->disconnect(out.error);
        out.done = path->deallocate(out.error);
        delete path;
        return describe(out, ace);
    }
    if (op == "attach") {
        std::string other;
        in >> other;
        CrAceC* rtp = other == "-" ? nullptr : endpoints[other];
        dynamic_cast<CrAceIpPhoneC&>(*ace).setRtpAce(rtp, rtp != nullptr ? rtp->getPortRef() : SmPortReferenceC(0),
                                                     rtp != nullptr ? rtp->getBChannel() : 0);
        out.done = true;
        return describe(out, ace);
    }
    out.done = endpointCall(op, *ace, in, out);
    return describe(out, ace);
}

void switchingProc()
{
    crswi__installEndpointHooks();
    crConH8mTimeSlotAdminP = new CrConH8mTimeSlotAdminC(4, 128);
    CrAcsC::setTracing(true);
    dspCallLoop([](std::string const& line, unsigned) { return call(line); });
    for (auto& entry : paths) delete entry.second;
    paths.clear();
    for (auto& entry : endpoints) delete entry.second;
    endpoints.clear();
}

}  // namespace

void createClientThreads()
{
    CrSwiAsynchProxyC::provideDspDetectorParams();
    crDspCreateManagerThread();
    osel_createThread("crSwiContProc", switchingProc, 0x8000, 7, 0, 0, nullptr, &crSwiContProc_, 0,
                      oselThreadTypeStatic, oselTerminationShutdown);
}
