// Requests for analog lines and the analog modem (0x6C1E to 0x6C22, 0x6C2F,
// 0x6C30, 0x6C32, 0x6C35 to 0x6C3A, 0x6C44, 0x6C45), their timers, and the
// FSK-sent events (0x4734, 0x1F1B) and congestion-tone event (0x4737).

#include "CrSwiContC.h"

#include "CrSwiContTrace.h"
#include "SwitchAnalogRecords.h"
#include "SwitchRecords.h"
#include "SwitchServiceRecords.h"

#include "DspEventRecords.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <cstddef>
#include <cstring>

namespace {


// Failure request codes.
enum : unsigned {
    analogInfoRequest = 28,
    dtmfReceiverRequest = 29,
    dialToneRequest = 30,
    dtmfTransmitterRequest = 31,
    fskDemodulatorRequest = 48,
    fskModulatorRequest = 49,
    alertRequest = 50,
    congestionRequest = 51,
    dualToneRequest = 52,
    modemRequest = 53,
};

const unsigned noToneDetector = 23;
// The FSK-sent event of the DSP driver: host order.
const unsigned fskSentEventSize = 20;
const unsigned fskSentOk = 1;
// 0x1F1B: port reference and channel, 16 bits each, network order.
const unsigned fskMessageSentSize = 14;

template <typename T>
T* as(SigRec* sig)
{
    return reinterpret_cast<T*>(sig);
}

unsigned hostWord(SigRec* sig, unsigned offset)
{
    unsigned value;
    memcpy(&value, reinterpret_cast<unsigned char*>(sig) + offset, sizeof value);
    return value;
}

unsigned short netShort(SigRec* sig, unsigned offset)
{
    unsigned short value;
    memcpy(&value, reinterpret_cast<unsigned char*>(sig) + offset, sizeof value);
    return ntohs(value);
}

}  // namespace

void CrSwiContC::switchCmdAnalog(SigRec*& sig)
{
    const unsigned sigNo = sig->sigNo;
    const unsigned size = sigNo == SwitchAllocDialToneRecSig ? sizeof(SwitchDialToneDetS) : sizeof(SwitchObjectAnalogRec);
    if (!crswi__holds(sig, size)) return;
    CrConErrorC result;
    const unsigned portRef = sigNo == SwitchAllocDialToneRecSig ? unsigned(as<SwitchDialToneDetS>(sig)->portRef)
                                                                 : unsigned(as<SwitchObjectAnalogRec>(sig)->portRef);
    switch (sigNo) {
    case SwitchAnalogInfoSig:
    case SwitchTransmitDtmfDigitSig:
        if (!mySwiMgr.treatAnalogInfo(result, as<SwitchObjectAnalogRec>(sig)))
            answerAnalogFailure(sig, result, analogInfoRequest, false, false);
        break;
    case SwitchAllocDtmfRecSig:
        if (mySwiMgr.allocDtmfRec(result, as<SwitchObjectAnalogRec>(sig))) return;
        crswi__traceError("Could not allocate a DTMF receiver for portRef %d", portRef);
        result.setError(CrConErrorC::SwitchingError(noToneDetector));
        answerAnalogFailure(sig, result, dtmfReceiverRequest, true, false);
        break;
    case SwitchAllocDialToneRecSig:
        if (mySwiMgr.allocDialToneRec(result, as<SwitchDialToneDetS>(sig))) return;
        crswi__traceError("Could not allocate a Dial tone receiver for portRef %d", portRef);
        answerAnalogFailure(sig, result, dialToneRequest, true, true);
        break;
    default:
        if (mySwiMgr.allocDtmfTrans(result, as<SwitchObjectAnalogRec>(sig))) return;
        crswi__traceError("Could not allocate a DTMF transmitter for portRef %d", portRef);
        answerAnalogFailure(sig, result, dtmfTransmitterRequest, true, true);
        break;
    }
}

void CrSwiContC::executeAnalogService(SigRec*& sig)
{
    CrConErrorC result;
    bool ok = true;
    unsigned code = 0;
    char const* text = nullptr;
    unsigned portRef = 0, channel = 0;
    auto portOf = [&](auto* request) {
        portRef = request->portRef;
        channel = request->channel;
        return request;
    };
    switch (sig->sigNo) {
    case SwitchFskDemodulatorSig:
        if (!crswi__holds(sig, sizeof(SwitchFskDemodulatorRec))) return;
        ok = mySwiMgr.allocFskDemodulator(result, portOf(as<SwitchFskDemodulatorRec>(sig)));
        code = fskDemodulatorRequest;
        text = "Could not (de)allocate a FSK demodulator for portRef %d";
        break;
    case SwitchFskModulatorSig:
        // The text is read by the endpoint within the signal.
        if (!crswi__holds(sig, offsetof(SwitchFskModulatorRec, text))) return;
        ok = as<SwitchFskModulatorRec>(sig)->textLength + offsetof(SwitchFskModulatorRec, text) <=
                 OsLibDeviceSynchFacadeC::bufSize(&sig) &&
             mySwiMgr.allocFskModulator(result, portOf(as<SwitchFskModulatorRec>(sig)));
        portOf(as<SwitchFskModulatorRec>(sig));
        code = fskModulatorRequest;
        text = "Could not send FSK for portRef %d";
        break;
    case SwitchDualToneAlertSig:
        if (!crswi__holds(sig, sizeof(SwitchDualToneAlertSigRec))) return;
        ok = mySwiMgr.dualToneAlertSigStartJob(result, portOf(as<SwitchDualToneAlertSigRec>(sig)));
        code = alertRequest;
        text = "Could not start dualtone alert sig for portRef %d";
        break;
    case SwitchDualToneReceiverSig:
        if (!crswi__holds(sig, sizeof(SwitchDualToneReceiverRec))) return;
        ok = mySwiMgr.allocDualToneReceiver(result, as<SwitchDualToneReceiverRec>(sig));
        portRef = as<SwitchDualToneReceiverRec>(sig)->portRef;
        code = dualToneRequest;
        text = "Could not (de)allocate Dual Tone receiver for portRef %d";
        break;
    case SwitchCongestionToneDetSig:
        if (!crswi__holds(sig, sizeof(SwitchCongestionToneDetRec))) return;
        ok = mySwiMgr.allocCongestionToneDetector(result, as<SwitchCongestionToneDetRec>(sig));
        portRef = as<SwitchCongestionToneDetRec>(sig)->portRef;
        code = congestionRequest;
        text = "Could not (de)allocate congestion tone detector for portRef %d";
        break;
    case SwitchAnalogModemUpdateSig:
        if (!crswi__holds(sig, sizeof(SwitchCmdAnalogModemRec))) return;
        portRef = as<SwitchCmdAnalogModemRec>(sig)->portRef;
        ok = mySwiMgr.analogModemUpdateDisconnect(result, as<SwitchCmdAnalogModemRec>(sig));
        code = modemRequest;
        text = "Could not do analog modem update disconnect for pRef: %03u,";
        channel = 0;
        break;
    default: return;
    }
    if (ok) return;
    crswi__traceError(text, portRef);
    result.setPortRefChannel1(SmPortReferenceC(static_cast<unsigned short>(portRef)), channel);
    answerAnalogFailure(sig, result, code, true, true);
}

void CrSwiContC::executeTerminalFskPacket(SigRec*& sig)
{
    if (!crswi__holds(sig, offsetof(SwitchAnalogTerminalFskPacketRec, packet))) return;
    auto* request = as<SwitchAnalogTerminalFskPacketRec>(sig);
    if (sig->sigNo == SwitchTerminalFskPacketStopSig) {
        mySwiMgr.terminalFskPacketStop(request);
        return;
    }
    // A packet that runs beyond the signal is not started.
    if (!crswi__holds(sig, unsigned(offsetof(SwitchAnalogTerminalFskPacketRec, packet)) + request->length)) return;
    CrConErrorC result;
    if (mySwiMgr.terminalFskPacketStart(result, request)) return;
    crswi__traceError("Could not send analogue terminal FSK packet for portRef %d", unsigned(request->portRef));
    if (CrSwiMgrC::tracingEnabled()) reportError(result);
}

void CrSwiContC::handleAnalogTimer(SigRec*& sig)
{
    if (!crswi__holds(sig, sizeof(SwitchPortTmoRec))) return;
    switch (sig->sigNo) {
    case SwitchDualToneAlertSigTmoSig: mySwiMgr.dualToneAlertSigTmoExpired(as<SwitchDualToneAlertSigTmoRec>(sig)); break;
    case SwitchTerminalFskPacketTmoSig:
        mySwiMgr.terminalFskPacketTmoExpired(as<SwitchTerminalFskPacketTmoRec>(sig));
        break;
    default: mySwiMgr.delayStartAnalogModemTmoExpired(as<SwitchDelayStartAnalogModemTmoRec>(sig)); break;
    }
}

bool CrSwiContC::handleAnalogDspEvent(SigRec*& sig)
{
    switch (sig->sigNo) {
    case DspFskMessageSentSig:
        if (crswi__holds(sig, fskSentEventSize))
            mySwiMgr.treatFskMsgSent(static_cast<unsigned short>(hostWord(sig, 8)),
                                     static_cast<unsigned short>(hostWord(sig, 12)), hostWord(sig, 16) == fskSentOk);
        return true;
    case DspCongestionToneDecodedSig:
        if (crswi__holds(sig, sizeof(DspToneStateRec))) mySwiMgr.congestionToneDecoded(sig);
        return true;
    default: return false;
    }
}

void CrSwiContC::handleFskFamily(SigRec*& sig)
{
    if (sig->sigNo != FskMessageSentSig) {
        reportUnknownSignalMinor(FskFamily, static_cast<unsigned short>(switchOperationOf(sig->sigNo)));
        return;
    }
    if (crswi__holds(sig, fskMessageSentSize)) mySwiMgr.treatFskMsgSent(netShort(sig, 10), netShort(sig, 12), true);
}

void CrSwiContC::answerAnalogFailure(SigRec* request, CrConErrorC& result, unsigned code, bool answered, bool withNode)
{
    result.setRequest(CrConErrorC::SwitchingRequest(code));
    if (result.getError() == CrConErrorC::NoError) result.setError(CrConErrorC::InternalError);
    if (CrSwiMgrC::tracingEnabled()) reportError(result);
    if (answered) answerFailure(request, result, withNode);
}
