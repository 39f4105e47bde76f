// In-band functions of the endpoint base that only endpoint kinds not
// built yet reach from a request: the test calls them on a real endpoint
// of the switch manager and reads the slots they leave.

#include "program/brolTestAceCalls.h"

#include "CrAceC.h"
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

using CallT = std::function<bool(CrAceC&, CrConErrorC&, bool)>;

// An FSK message of two bytes, sent as it is.
SwitchFskModulatorRec* fskMessage()
{
    static SwitchFskModulatorRec message{};
    message.textLength = 2;
    memcpy(message.text, "12", 2);
    return &message;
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
        {"modem", [](CrAceC& a, CrConErrorC& r, bool mode) { return a.startAnalogModem(r, mode); }},
        {"modemStop", [](CrAceC& a, CrConErrorC& r, bool) { return a.stopAnalogModem(r); }},
        {"modemV42", [](CrAceC& a, CrConErrorC& r, bool) { return a.analogModemUpdateDisconnectV42(r); }},
        {"fskDemodulatorRequest", [](CrAceC& a, CrConErrorC& r, bool) { return a.allocFskDemodulator(r, nullptr); }},
        {"fskModulatorRequest", [](CrAceC& a, CrConErrorC& r, bool) { return a.allocFskModulator(r, nullptr); }},
        {"alertRequest", [](CrAceC& a, CrConErrorC& r, bool) { return a.dualToneAlertSigStartJob(r, nullptr); }},
        {"congestionRequest",
         [](CrAceC& a, CrConErrorC& r, bool) { return a.allocCongestionToneDetector(r, nullptr); }},
        {"dualToneRequest", [](CrAceC& a, CrConErrorC& r, bool) { return a.allocDualToneReceiver(r, nullptr); }},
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
    const bool ok = call->second(*ace, result, flag != 0);
    MyAceResourcesC const* resources = ace->getResourceP();
    printf("acecall %s ok=%d error=%u portType=%u write=%s ownWrite=%s ownRead=%s rxTaken=%d txTaken=%d\n",
           name.c_str(), ok ? 1 : 0, unsigned(result.getError()), unsigned(result.getPortType()),
           slotText(resources->myWriteTs).c_str(), slotText(resources->myOwnWriteTs).c_str(),
           slotText(resources->myOwnReadTs).c_str(), resources->myRxSideTaken ? 1 : 0,
           resources->myTxSideTaken ? 1 : 0);
    fflush(stdout);
}
