// In-band functions of the endpoint base that only endpoint kinds not
// built yet reach from a request: the test calls them on a real endpoint
// of the switch manager and reads the slots they leave.

#include "program/brolTestAceCalls.h"

#include "CrAceC.h"
#include "CrAceFskSenderC.h"
#include "CrAceMusicC.h"
#include "CrConChannelEndC.h"
#include "CrSwiSwiObjC.h"
#include "CrSwiSwiObjContainerC.h"
#include "MyAceResourcesC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SwitchServiceRecords.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string slotText(CrConTimeSlotC const& slot)
{
    if (!slot.isDefined()) return "-";
    return std::to_string(slot.highway()) + "/" + std::to_string(slot.slot());
}

// The last argument: the line's number (a flag to most calls).
using CallT = std::function<bool(CrAceC&, CrConErrorC&, unsigned)>;

// An FSK message of two bytes, sent as it is.
SwitchFskModulatorRec* fskMessage()
{
    static SwitchFskModulatorRec message{};
    message.textLength = 2;
    memcpy(message.text, "12", 2);
    return &message;
}

// The channel end the connect calls get.
CrConChannelEndC const& channelEnd()
{
    static const CrConChannelEndC end(0x100, CrConTimeSlotC(1, 10), CrConTimeSlotC(1, 11));
    return end;
}

// A DTMF sign toward the port (rx) or the connection (tx), started or
// stopped; done only with the outcome "done".
bool signCall(CrAceC& ace, CrConErrorC& result, unsigned tone, bool start, bool rx)
{
    CrConDtmfEnum outcome = CrConDtmfEnum(0);
    const bool ok = start ? (rx ? ace.startDtmfSignToRx(result, outcome, crDspToneEnum(tone))
                                : ace.startDtmfSignToTx(result, outcome, crDspToneEnum(tone)))
                          : (rx ? ace.stopDtmfSignToRx(result, outcome) : ace.stopDtmfSignToTx(result, outcome));
    return ok && outcome == CrConDtmfDone;
}

std::map<std::string, CallT> const& calls()
{
    static const std::map<std::string, CallT> table = {
        {"dialTone", [](CrAceC& a, CrConErrorC& r, bool own) { return a.startDialToneDetector(r, 0x13C, 0, own); }},
        {"dialToneStop", [](CrAceC& a, CrConErrorC&, bool) { return a.stopDialToneDetector(), true; }},
        {"fskDemodulator",
         [](CrAceC& a, CrConErrorC& r, bool own) { return a.startFskDemodulator(r, 0, CrDspFskOnHook, own); }},
        {"fskDemodulatorStop", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopFskDemodulator(r); }},
        {"congestion", [](CrAceC& a, CrConErrorC& r, bool own) { return a.startCongestionToneDetector(r, true, true, own); }},
        {"congestionStop", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopCongestionToneDetector(r); }},
        {"dualTone", [](CrAceC& a, CrConErrorC& r, bool own) { return a.startDualToneReceiver(r, 0, own); }},
        {"dualToneStop", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopDualToneReceiver(r); }},
        {"fskModulatorRx", [](CrAceC& a, CrConErrorC& r, bool) { return a.startFskModulatorRx(r, fskMessage()); }},
        {"fskModulatorTx", [](CrAceC& a, CrConErrorC& r, bool) { return a.startFskModulatorTx(r, fskMessage()); }},
        {"fskModulatorStop", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopFskModulator(r); }},
        {"alert", [](CrAceC& a, CrConErrorC& r, bool) { return a.startDualToneAlertSigGen(r); }},
        {"alertStop", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopDualToneAlertSigGen(r); }},
        {"dtmfTx", [](CrAceC& a, CrConErrorC& r, bool) { return a.allocTxDtmfResources(r); }},
        {"dtmfTxRelease", [](CrAceC& a, CrConErrorC&, bool) { return a.deallocTxDtmfResources(), true; }},
        {"dtmfTxSign",
         [](CrAceC& a, CrConErrorC& r, unsigned tone) {
             return a.startTxDtmfSign(r, crDspToneEnum(tone), crDspAttenuationEnum(4));
         }},
        {"dtmfTxSignStop", [](CrAceC& a, CrConErrorC&, bool) { return a.stopTxDtmfSign(), true; }},
        {"modem", [](CrAceC& a, CrConErrorC& r, bool mode) { return a.startAnalogModem(r, mode); }},
        {"modemStop", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopAnalogModem(r); }},
        {"modemV42", [](CrAceC& a, CrConErrorC& r, bool) { return a.analogModemUpdateDisconnectV42(r); }},
        {"fskDemodulatorRequest", [](CrAceC& a, CrConErrorC& r, bool) { return a.allocFskDemodulator(r, nullptr); }},
        {"fskModulatorRequest", [](CrAceC& a, CrConErrorC& r, bool) { return a.allocFskModulator(r, nullptr); }},
        {"alertRequest", [](CrAceC& a, CrConErrorC& r, bool) { return a.dualToneAlertSigStartJob(r, nullptr); }},
        {"congestionRequest",
         [](CrAceC& a, CrConErrorC& r, bool) { return a.allocCongestionToneDetector(r, nullptr); }},
        {"dualToneRequest", [](CrAceC& a, CrConErrorC& r, bool) { return a.allocDualToneReceiver(r, nullptr); }},
        {"connectTwoWay", [](CrAceC& a, CrConErrorC& r, bool) { return a.connectTwoWay(r, channelEnd()); }},
        {"connectTxTs", [](CrAceC& a, CrConErrorC& r, bool) { return a.connectTxTs(r, channelEnd()); }},
        {"connectRxTs", [](CrAceC& a, CrConErrorC& r, bool) { return a.connectRxTs(r, channelEnd()); }},
        {"disconnectTwoWay", [](CrAceC& a, CrConErrorC& r, bool) { return a.disconnectTwoWay(r); }},
        {"disconnectTxTs", [](CrAceC& a, CrConErrorC& r, bool) { return a.disconnectTxTs(r); }},
        {"disconnectRxTs", [](CrAceC& a, CrConErrorC& r, bool) { return a.disconnectRxTs(r); }},
        {"connectTone",
         [](CrAceC& a, CrConErrorC& r, bool) { return a.connectTone(r, CrConTimeSlotC(0, 9), crDspAttenuationEnum(0)); }},
        {"changeTone",
         [](CrAceC& a, CrConErrorC& r, unsigned later) {
             return a.changeTone(r, CrConTimeSlotC(0, static_cast<unsigned char>(9 + later)), crDspAttenuationEnum(0));
         }},
        {"disconnectTone", [](CrAceC& a, CrConErrorC& r, bool) { return a.disconnectTone(r); }},
        {"startTone", [](CrAceC& a, CrConErrorC& r, bool) { return a.startTone(r, CrToneDial); }},
        {"stopTone", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopTone(r); }},
        {"startDtmfSign",
         [](CrAceC& a, CrConErrorC& r, bool) {
             CrConDtmfEnum outcome = CrConDtmfDone;
             return a.startDtmfSign(r, outcome, crDspToneEnum(1));
         }},
        {"stopDtmfSign",
         [](CrAceC& a, CrConErrorC& r, bool) {
             CrConDtmfEnum outcome = CrConDtmfDone;
             return a.stopDtmfSign(r, outcome);
         }},
        {"startDtmfSignToRx", [](CrAceC& a, CrConErrorC& r, unsigned tone) { return signCall(a, r, tone, true, true); }},
        {"startDtmfSignToTx", [](CrAceC& a, CrConErrorC& r, unsigned tone) { return signCall(a, r, tone, true, false); }},
        {"stopDtmfSignToRx", [](CrAceC& a, CrConErrorC& r, unsigned) { return signCall(a, r, 0, false, true); }},
        {"stopDtmfSignToTx", [](CrAceC& a, CrConErrorC& r, unsigned) { return signCall(a, r, 0, false, false); }},
        {"partnerType",
         [](CrAceC& a, CrConErrorC&, unsigned type) { return a.setPartnerType(CrAcsTypeEnum(type)), true; }},
        {"state", [](CrAceC&, CrConErrorC&, unsigned) { return true; }},
        {"startMute", [](CrAceC& a, CrConErrorC& r, bool) { return a.startMute(r); }},
        {"stopMute", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopMute(r); }},
        {"startDtmfReceiver",
         [](CrAceC& a, CrConErrorC& r, bool) {
             return a.startDtmfReceiver(r, a.getPortRef(), a.getBChannel(), ArSigSwitchProcessIdEnu(1), a.getPortRef(),
                                        a.getBChannel(), false, false, false);
         }},
        {"stopDtmfReceiver", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopDtmfReceiver(r); }},
        // A connection state that no operation sets.
        {"strayState", [](CrAceC& a, CrConErrorC&, bool) { return a.setConnState(7), true; }},
        {"musicConnectTwoWay",
         [](CrAceC& a, CrConErrorC& r, bool) {
             auto* music = dynamic_cast<CrAceMusicC*>(&a);
             return music != nullptr && music->connectTwoWay(r);
         }},
        {"musicDisconnect",
         [](CrAceC& a, CrConErrorC& r, bool) {
             auto* music = dynamic_cast<CrAceMusicC*>(&a);
             return music != nullptr && music->disconnect(r);
         }},
    };
    return table;
}

}  // namespace

void broltest__aceCall(SigRec* sig)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&sig);
    char const* text = reinterpret_cast<char const*>(sig) + 4;
    std::istringstream line(std::string(text, size > 4 ? strnlen(text, size - 4) : 0));
    unsigned port = 0, channel = 0, flag = 0;
    std::string name;
    line >> port >> channel >> name >> flag;
    CrSwiSwiObjC* object = CrSwiSwiObjContainerC::getInstance().findSwitchObject(
        SmPortReferenceC(static_cast<unsigned short>(port)), channel);
    CrAceC* ace = object != nullptr ? object->getAcePtr() : nullptr;
    const auto call = calls().find(name);
    if (ace == nullptr || call == calls().end()) {
        printf("acecall %s refused\n", name.c_str());
        fflush(stdout);
        return;
    }
    CrConErrorC result;
    const bool ok = call->second(*ace, result, flag);
    MyAceResourcesC const* resources = ace->getResourceP();
    unsigned char h2mHighway = 0, h2mSlot = 0, h8mHighway = 0, h8mSlot = 0;
    const int h2m = static_cast<CrAceC const*>(ace)->getH2MHighwayTimeslot(h2mHighway, h2mSlot);
    const bool h8m = ace->getH8MHighwayTimeslot(h8mHighway, h8mSlot);
    printf("acecall %s ok=%d error=%u portType=%u write=%s ownWrite=%s ownRead=%s rxTaken=%d txTaken=%d read=%s "
           "termType=%u connId=%u objId=%u state=%u tone=%u h2m=%u/%u/%d h8m=%u/%u/%d\n",
           name.c_str(), ok ? 1 : 0, unsigned(result.getError()), unsigned(result.getPortType()),
           slotText(resources->myWriteTs).c_str(), slotText(resources->myOwnWriteTs).c_str(),
           slotText(resources->myOwnReadTs).c_str(), resources->myRxSideTaken ? 1 : 0,
           resources->myTxSideTaken ? 1 : 0, slotText(resources->myReadTs).c_str(), unsigned(result.getTermType()),
           result.getConnId(), unsigned(result.getObjId1()), ace->connState(), unsigned(ace->currentTone()),
           unsigned(h2mHighway), unsigned(h2mSlot), h2m, unsigned(h8mHighway), unsigned(h8mSlot), h8m ? 1 : 0);
    fflush(stdout);
}
