// Analog lines and the analog modem: analog information, the DTMF receiver
// and transmitter and the detectors of a port's container endpoint, the
// FSK modulator, the alert signal and the FSK packet jobs with their timers
// and DSP events, and the modem's V.42 update and delayed start.

#include "CrSwiMgrC.h"
#include "CrSwiMgrRequests.h"

#include "CrSwiSwiObjC.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchAnalogRecords.h"
#include "SwitchRecords.h"
#include "SwitchServiceRecords.h"

#include "CrAceAnalogC.h"
#include "CrAceAnalogModemC.h"
#include "CrAceFskSenderC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "DspEventRecords.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using PortS = CrSwiMgrC::PortS;

enum RecordE : unsigned {
    fskDemodulatorRecord = 61,
    fskDemodulatorPassedOn = 62,
    fskModulatorRecord = 63,
    fskModulatorPassedOn = 64,
    fskMsgSentRecord = 65,
    alertRecord = 66,
    alertPassedOn = 67,
    alertTimerRecord = 68,
    packetStartRecord = 69,
    packetTimerRecord = 70,
    congestionRecord = 71,
    congestionDecodedRecord = 72,
    dualToneRecord = 73,
    modemUpdateRecord = 74,
    modemTimerRecord = 75,
    dtmfReceiverRecord = 78,
    dialToneRecord = 79,
    dtmfTransmitterRecord = 80,
};

const unsigned analogUnknownError = 46;
const unsigned noDialToneDetector = 24;

void record(unsigned type, unsigned v1, unsigned v2 = 0, unsigned v3 = 0)
{
    if (CrSwiMgrC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrEnu(type), v1, v2, v3, 0, 0, 0);
}

CrAceAnalogC* analogOf(CrSwiSwiObjC const* object)
{
    return object != nullptr && object->getLocal() ? dynamic_cast<CrAceAnalogC*>(object->getAcePtr()) : nullptr;
}

CrSwiSwiObjC* objectOf(SmPortReferenceC const& portRef, unsigned channel)
{
    return CrSwiSwiObjContainerC::getInstance().findSwitchObject(portRef, channel);
}

// The texts of a request on a switch object's endpoint.
struct ObjectTextsS {
    char const* notFound;
    char const* noAce;
    char const* failed;
    char const* sendFailed;
};

const ObjectTextsS demodulatorTexts{"Fsk demodulator aborted, switch object not found, pRef:%03u,",
                                    "Fsk demodulator aborted, ACE not found, pRef:%03u,", "Fsk demodulator failed",
                                    "Fsk demodulator remote failed"};
const ObjectTextsS modulatorTexts{"Fsk modulator aborted, switch object not found, pRef:%03u,",
                                  "Fsk modulator aborted, ACE not found, pRef:%03u,", "Fsk modulator failed",
                                  "Fsk modulator remote failed"};
const ObjectTextsS alertTexts{"DualToneAlertSig aborted, switch object not found, pRef:%03u,",
                              "DualToneAlertSig aborted, ACE not found, pRef:%03u,", "DualToneAlertSig failed",
                              "DualToneAlertSig remote failed"};
const ObjectTextsS congestionTexts{"CongestionToneDet aborted, switch object not found, pRef:%03u,",
                                   "CongestionToneDet aborted, ACE not found, pRef:%03u,", "CongestionToneDet failed",
                                   nullptr};

// How a request on a switch object's endpoint goes to the object's node.
struct PassOnS {
    ObjectTextsS const* texts;
    unsigned passedOnRecord;
    // The request's sender at 20, the object's physical port and channel.
    bool withOrigin;
};

// The object's endpoint of this node, or the request passed on to the
// object's node (done); null when it ends here.
CrAceC* objectAce(CrSwiMgrC const& manager, CrConErrorC& result, SigRec* request, PortS const& port,
                  PassOnS const& passOn, bool& done)
{
    ObjectTextsS const& texts = *passOn.texts;
    done = false;
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, texts.notFound)) return nullptr;
    if (!object->getLocal()) {
        if (texts.sendFailed == nullptr) {
            crswi__mgrText("CongestionToneDetector remote failed");
            return nullptr;
        }
        auto* copy = static_cast<unsigned char*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&request)));
        if (copy == nullptr) return nullptr;
        copy[8] = 0;
        if (passOn.withOrigin) {
            const SignalT<unsigned> origin(OsLibDeviceSynchFacadeC::sender(&request));
            const SignalT<unsigned short> physPort(static_cast<unsigned short>(object->getPhysPortRef()));
            const SignalT<unsigned> physChannel(object->getPhysChannel());
            memcpy(copy + 20, &origin, 4);
            memcpy(copy + 10, &physPort, 2);
            memcpy(copy + 12, &physChannel, 4);
        }
        auto* sig = reinterpret_cast<SigRec*>(copy);
        if (!manager.sendSigToRemoteNode(result, sig, object->getNodeId())) {
            crswi__mgrText("%s", texts.sendFailed);
            return nullptr;
        }
        record(passOn.passedOnRecord, static_cast<unsigned short>(object->getNodeId()), unsigned(port.portRef),
               port.channel);
        done = true;
        return nullptr;
    }
    CrAceC* ace = object->getAcePtr();
    if (ace == nullptr) crswi__portText(texts.noAce, unsigned(port.portRef), port.channel);
    return ace;
}

bool objectRequest(CrSwiMgrC const& manager, CrConErrorC& result, SigRec* request, PortS const& port,
                   PassOnS const& passOn, std::function<bool(CrAceC&)> const& operation)
{
    bool done = false;
    CrAceC* ace = objectAce(manager, result, request, port, passOn, done);
    if (done) return true;
    if (ace == nullptr) return false;
    if (operation(*ace)) return true;
    crswi__mgrText("%s", passOn.texts->failed);
    return false;
}

// After a request on the container's endpoint: a release for a port
// without switch object takes the endpoint away.
void cleanUpAnalogContainer(CrSwiMgrC& manager, SmPortReferenceC const& portRef, unsigned channel, bool allocate)
{
    CrAceAnalogC* ace = nullptr;
    if (allocate || objectOf(portRef, channel) != nullptr || !manager.findInAnalogContainer(portRef, ace)) return;
    // A switch object of the port on another channel may hold the same
    // endpoint: it then lives by its links, not by the container.
    if (ace->linkCount() != 0) return;
    delete ace;
    manager.removeFromAnalogContainer(portRef);
}

// The port's container endpoint, made when there is none.
CrAceAnalogC* containerAce(CrSwiMgrC& manager, SmPortReferenceC const& portRef)
{
    CrAceAnalogC* ace = nullptr;
    manager.getAceAnalog(portRef, ace, SmCountryEnum());
    return ace;
}

// An FSK demodulator or modulator request: on the port's container
// endpoint when its container flag is set, else on the switch object's.
template <typename RecordT>
bool fskRequest(CrSwiMgrC& manager, CrConErrorC& result, RecordT* request, unsigned type, PassOnS const& passOn,
                bool (CrAceC::*operation)(CrConErrorC&, RecordT*))
{
    const PortS port{SmPortReferenceC(request->portRef), request->channel};
    record(type, request->allocate, unsigned(port.portRef), port.channel);
    if (!request->container)
        return objectRequest(manager, result, reinterpret_cast<SigRec*>(request), port, passOn,
                             [&](CrAceC& ace) { return (ace.*operation)(result, request); });
    CrAceAnalogC* ace = containerAce(manager, port.portRef);
    const bool ok = ace != nullptr && (ace->*operation)(result, request);
    if (ok) record(type, request->allocate, unsigned(port.portRef), port.channel);
    cleanUpAnalogContainer(manager, port.portRef, port.channel, request->allocate);
    return ok;
}

// An autonomous packet start refused: 0x6C38 (autonomous, not sent) to
// the requester.
void refusePacketStart(SwitchAnalogTerminalFskPacketRec* request)
{
    auto* refusal = static_cast<SwitchFskPacketCompleteRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchFskPacketCompleteRec), SwitchFskPacketCompleteSig));
    if (refusal == nullptr) return;
    refusal->portRef = static_cast<unsigned short>(request->portRef);
    refusal->channel = static_cast<unsigned>(request->channel);
    refusal->flag = true;
    refusal->flag2 = false;
    OsLibDeviceSynchFacadeC::send(&refusal, OsLibDeviceSynchFacadeC::sender(&request));
    if (refusal != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&refusal);
}

}  // namespace

bool CrSwiMgrC::treatAnalogInfo(CrConErrorC& result, SwitchObjectAnalogRec* request)
{
    const SmPortReferenceC portRef(request->portRef);
    CrAceAnalogC* ace = nullptr;
    findInAnalogContainer(portRef, ace);
    const unsigned info = CrAnalogInfoEnum(request->info);
    switch (info) {
    case 0: record(83, request->allocate, unsigned(portRef)); break;
    case 1: record(84, request->allocate, unsigned(portRef)); break;
    case 5: record(82, request->allocate, unsigned(portRef)); break;
    case 4: record(81, request->digit, unsigned(portRef)); break;
    default:
        crswi__mgrText("TreatAnalogInfo undefined command");
        result.setError(CrConErrorC::SwitchingError(analogUnknownError));
        break;
    }
    if (ace != nullptr) {
        if (tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr("Execute treatAnalogInfo()"));
        if (ace->treatAnalogInfo(request)) return true;
    }
    crswi__mgrText("TreatAnalogInfo: could not find switch object");
    result.setError(CrConErrorC::SwitchingError(analogUnknownError));
    return false;
}

bool CrSwiMgrC::allocDtmfRec(CrConErrorC& result, SwitchObjectAnalogRec* request)
{
    const SmPortReferenceC portRef(request->portRef);
    record(dtmfReceiverRecord, request->allocate, unsigned(portRef));
    CrAceAnalogC* ace = containerAce(*this, portRef);
    const bool ok = ace != nullptr && ace->allocDtmfRec(result, request);
    cleanUpAnalogContainer(*this, portRef, 0, request->allocate);
    return ok;
}

bool CrSwiMgrC::allocDialToneRec(CrConErrorC& result, SwitchDialToneDetS* request)
{
    record(dialToneRecord, request->allocate, request->portRef);
    CrAceAnalogC* ace = containerAce(*this, SmPortReferenceC(request->portRef));
    if (ace != nullptr && ace->allocDialToneRec(request)) return true;
    result.setError(CrConErrorC::SwitchingError(noDialToneDetector));
    return false;
}

bool CrSwiMgrC::allocDtmfTrans(CrConErrorC& result, SwitchObjectAnalogRec* request)
{
    record(dtmfTransmitterRecord, request->allocate, request->portRef);
    CrAceAnalogC* ace = containerAce(*this, SmPortReferenceC(request->portRef));
    if (ace != nullptr && ace->allocDtmfTrans(request)) return true;
    result.setError(CrConErrorC::NoToneGenerator);
    return false;
}

bool CrSwiMgrC::allocDualToneReceiver(CrConErrorC& result, SwitchDualToneReceiverRec* request)
{
    const SmPortReferenceC portRef(request->portRef);
    record(dualToneRecord, request->allocate, unsigned(portRef), request->channel);
    CrAceAnalogC* ace = containerAce(*this, portRef);
    const bool ok = ace != nullptr && ace->allocDualToneReceiver(result, request);
    cleanUpAnalogContainer(*this, portRef, request->channel, request->allocate);
    return ok;
}

bool CrSwiMgrC::allocFskDemodulator(CrConErrorC& result, SwitchFskDemodulatorRec* request)
{
    return fskRequest(*this, result, request, fskDemodulatorRecord, PassOnS{&demodulatorTexts, fskDemodulatorPassedOn, false},
                      &CrAceC::allocFskDemodulator);
}

bool CrSwiMgrC::allocFskModulator(CrConErrorC& result, SwitchFskModulatorRec* request)
{
    return fskRequest(*this, result, request, fskModulatorRecord, PassOnS{&modulatorTexts, fskModulatorPassedOn, true},
                      &CrAceC::allocFskModulator);
}

bool CrSwiMgrC::dualToneAlertSigStartJob(CrConErrorC& result, SwitchDualToneAlertSigRec* request)
{
    const PortS port{SmPortReferenceC(request->portRef), request->channel};
    record(alertRecord, unsigned(port.portRef), port.channel);
    return objectRequest(*this, result, reinterpret_cast<SigRec*>(request), port, PassOnS{&alertTexts, alertPassedOn, true},
                         [&](CrAceC& ace) { return ace.dualToneAlertSigStartJob(result, request); });
}

bool CrSwiMgrC::allocCongestionToneDetector(CrConErrorC& result, SwitchCongestionToneDetRec* request)
{
    const PortS port{SmPortReferenceC(request->portRef), request->channel};
    record(congestionRecord, request->allocate, unsigned(port.portRef), port.channel);
    return objectRequest(*this, result, reinterpret_cast<SigRec*>(request), port, PassOnS{&congestionTexts, 0, false},
                         [&](CrAceC& ace) { return ace.allocCongestionToneDetector(result, request); });
}

void CrSwiMgrC::treatFskMsgSent(unsigned short portRef, unsigned short channel, bool sent)
{
    record(fskMsgSentRecord, portRef, channel);
    CrSwiSwiObjC* object = objectOf(SmPortReferenceC(portRef), channel);
    if (object != nullptr) {
        CrAceC* ace = object->getLocal() ? object->getAcePtr() : nullptr;
        CrConErrorC result;
        if (auto* analog = dynamic_cast<CrAceAnalogC*>(ace)) {
            if (!analog->treatFskMsgSent(result, sent)) crswi__mgrText("AceAnalog: Fsk modulator msg sent failed");
        } else if (auto* sender = dynamic_cast<CrAceFskSenderC*>(ace)) {
            if (!sender->treatFskMsgSent(result, sent)) crswi__mgrText("AceFskSender: Fsk modulator msg sent failed");
        } else {
            crswi__portText("treatFskMsgSentSig aborted, ace not found, pRef:%03u,", portRef, channel);
        }
        return;
    }
    CrAceAnalogC* ace = nullptr;
    if (findInAnalogContainer(SmPortReferenceC(portRef), ace) && ace->isTerminalFskPacketRunningAutonomous()) {
        ace->terminalFskPacketFskMsgSent();
        delete ace;
        removeFromAnalogContainer(SmPortReferenceC(portRef));
        return;
    }
    crswi__portText("Treat FSK msg sent aborted, switch object not found, pRef:%03u,", portRef, channel);
}

void CrSwiMgrC::dualToneAlertSigTmoExpired(SwitchDualToneAlertSigTmoRec* timer) const
{
    const PortS port{SmPortReferenceC(timer->portRef), timer->channel};
    record(alertTimerRecord, unsigned(port.portRef), port.channel);
    CrConErrorC result;
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object,
                           "Dual tone alert sig timeout aborted, switch object not found, pRef:%03u,"))
        return;
    if (CrAceAnalogC* ace = analogOf(object)) {
        ace->dualToneAlertSigTmoExpired(timer);
        return;
    }
    crswi__portText("dualToneAlertSigTmo aborted, ace not found, pRef:%03u,", unsigned(port.portRef), port.channel);
}

bool CrSwiMgrC::terminalFskPacketStart(CrConErrorC& result, SwitchAnalogTerminalFskPacketRec* request)
{
    const PortS port{SmPortReferenceC(request->portRef), request->channel};
    if (request->autonomous) {
        CrAceAnalogC* ace = nullptr;
        if (objectOf(port.portRef, port.channel) != nullptr || findInAnalogContainer(port.portRef, ace)) {
            if (tracingEnabled()) {
                char line[160];
                snprintf(line, sizeof line,
                         "Reject FSK Packet start autonom. Switch or ace object is already available, pRef:%03u,%03u",
                         unsigned(port.portRef), port.channel);
                CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr(line));
            }
            refusePacketStart(request);
            return false;
        }
        createInAnalogContainer(port.portRef, ace, SmCountryEnum());
        if (ace == nullptr || !ace->terminalFskPacketStart(result, request)) {
            crswi__portText("FSK Packet start autonom aborted, ace function returns false, pRef:%03u,",
                            unsigned(port.portRef), port.channel);
            delete ace;
            removeFromAnalogContainer(port.portRef);
            return false;
        }
    } else {
        CrSwiSwiObjC* object = nullptr;
        if (!CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, port.portRef, port.channel, object)) {
            crswi__mgrText("FSK Packet start aborted, switch object not found, pRef:%03u,%u", unsigned(port.portRef),
                           port.channel);
            return false;
        }
        CrAceAnalogC* ace = analogOf(object);
        if (ace == nullptr || !ace->terminalFskPacketStart(result, request)) {
            crswi__portText("FSK Packet start aborted, ace function returns false, pRef:%03u,", unsigned(port.portRef),
                            port.channel);
            return false;
        }
    }
    record(packetStartRecord, unsigned(port.portRef), port.channel);
    return true;
}

void CrSwiMgrC::terminalFskPacketStop(SwitchAnalogTerminalFskPacketRec const* request)
{
    const PortS port{SmPortReferenceC(request->portRef), request->channel};
    if (request->autonomous) {
        if (objectOf(port.portRef, port.channel) != nullptr) {
            crswi__portText("Treat FSK packet stop autonomous, switch object shouldn't exist, pRef:%03u,",
                            unsigned(port.portRef), port.channel);
            return;
        }
        CrAceAnalogC* ace = nullptr;
        if (findInAnalogContainer(port.portRef, ace) && ace->isTerminalFskPacketRunningAutonomous()) {
            ace->terminalFskPacketStop();
            delete ace;
            removeFromAnalogContainer(port.portRef);
            return;
        }
        crswi__portText("Treat FSK packet stop autonomous, ace not found or not auto mode, pRef:%03u,",
                        unsigned(port.portRef), port.channel);
        return;
    }
    CrConErrorC result;
    CrSwiSwiObjC* object = nullptr;
    if (!CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, port.portRef, port.channel, object)) return;
    if (CrAceAnalogC* ace = analogOf(object)) {
        ace->terminalFskPacketStop();
        return;
    }
    crswi__portText("Treat FSK packet stop aborted, no analog ace, pRef:%03u,", unsigned(port.portRef), port.channel);
}

void CrSwiMgrC::terminalFskPacketTmoExpired(SwitchTerminalFskPacketTmoRec* timer)
{
    const PortS port{SmPortReferenceC(timer->portRef), timer->channel};
    record(packetTimerRecord, unsigned(port.portRef), port.channel);
    bool release = false;
    CrSwiSwiObjC* object = objectOf(port.portRef, port.channel);
    if (object != nullptr) {
        if (CrAceAnalogC* ace = analogOf(object))
            ace->terminalFskPacketTmoExpired(timer, release);
        else
            crswi__portText("terminalFskPacketTmoExpired aborted, ace not found, pRef:%03u,", unsigned(port.portRef),
                            port.channel);
        return;
    }
    CrAceAnalogC* ace = nullptr;
    if (!findInAnalogContainer(port.portRef, ace) || !ace->isTerminalFskPacketRunningAutonomous()) {
        crswi__portText("Treat FSK packet timemout autonomous, ace not found, pRef:%03u,", unsigned(port.portRef),
                        port.channel);
        return;
    }
    ace->terminalFskPacketTmoExpired(timer, release);
    if (!release) return;
    delete ace;
    removeFromAnalogContainer(port.portRef);
}

void CrSwiMgrC::congestionToneDecoded(SigRec* event) const
{
    auto const* decoded = reinterpret_cast<DspToneStateRec const*>(event);
    const PortS port{SmPortReferenceC(static_cast<unsigned short>(decoded->signalId1)), decoded->signalId2};
    record(congestionDecodedRecord, unsigned(port.portRef), port.channel);
    CrConErrorC result;
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object, "congestionToneDecoded aborted, switch object not found, pRef:%03u,"))
        return;
    CrAceAnalogC* ace = analogOf(object);
    if (ace == nullptr) {
        crswi__portText("congestionToneDecoded aborted, ace not found, pRef:%03u,", unsigned(port.portRef),
                        port.channel);
        return;
    }
    if (!ace->congestionToneDecoded(event)) crswi__mgrText("congestionToneDecoded failed");
}

bool CrSwiMgrC::analogModemUpdateDisconnect(CrConErrorC& result, SwitchCmdAnalogModemRec* request) const
{
    const SmPortReferenceC portRef(request->portRef);
    record(modemUpdateRecord, unsigned(portRef));
    CrSwiSwiObjC* object = nullptr;
    if (!CrSwiSwiObjContainerC::getInstance().findSwitchObject(result, portRef, 0, object)) {
        crswi__mgrText("Analog modem update disc, switch object not found, pRef:%03u,", unsigned(portRef));
        return false;
    }
    if (!object->getLocal()) {
        crswi__mgrText("Analog modem can't be on remote");
        return false;
    }
    auto* modem = dynamic_cast<CrAceAnalogModemC*>(object->getAcePtr());
    if (modem == nullptr) {
        crswi__mgrText("Analog modem aborted, ACE not found, pRef:%03u,", unsigned(portRef));
        return false;
    }
    if (!modem->analogModemUpdateDisconnectV42(result)) {
        crswi__mgrText("Analog modem update disc failed");
        return false;
    }
    record(modemUpdateRecord, unsigned(portRef));
    return true;
}

void CrSwiMgrC::delayStartAnalogModemTmoExpired(SwitchDelayStartAnalogModemTmoRec* timer) const
{
    const PortS port{SmPortReferenceC(timer->portRef), timer->channel};
    record(modemTimerRecord, unsigned(port.portRef), port.channel);
    CrConErrorC result;
    CrSwiSwiObjC* object = nullptr;
    if (!crswi__findObject(result, port, object,
                           "Delay start analog modem timeout aborted, switch object not found, pRef:%03u,"))
        return;
    auto* modem = object->getLocal() ? dynamic_cast<CrAceAnalogModemC*>(object->getAcePtr()) : nullptr;
    if (modem != nullptr) {
        modem->delayStartModemTmoExpired();
        return;
    }
    crswi__portText("Delay start analog modem tmo aborted, ace not found, pRef:%03u,", unsigned(port.portRef),
                    port.channel);
}

void CrSwiMgrC::ifAnalogModemConnectionCheckDirection(CrSwiSwiObjC const* first, CrSwiSwiObjC const* second) const
{
    auto modemOf = [](CrSwiSwiObjC const* object) -> CrAceAnalogModemC* {
        if (object->getPortType() != SmPortInterfaceTypeC::AnalogModem) return nullptr;
        return dynamic_cast<CrAceAnalogModemC*>(object->getAcePtr());
    };
    if (auto* modem = modemOf(first))
        modem->setCallDirection(CrAceAnalogModemC::Incoming);
    else if (auto* other = modemOf(second))
        other->setCallDirection(CrAceAnalogModemC::Outgoing);
}
