// Call control's requests to an analog line: analog information, the DTMF
// receiver and transmitter, the detectors and the FSK demodulator.

#include "CrAceAnalogC.h"

#include "CrAceAnalogHooks.h"
#include "SwitchAnalogRecords.h"
#include "SwitchServiceRecords.h"

#include "DspEventRecords.h"
#include "OsLibDeviceSynchFacadeC.h"

namespace {

enum AnalogInfoE : unsigned { receiveInfo = 0, sendInfo = 1, digitInfo = 4, stopDialToneInfo = 5 };

const ArSigSwitchProcessIdEnu digitsToSwitching = ArSigSwitchProcessIdEnu(1);
const unsigned char highestDigit = 15;

}  // namespace

bool CrAceAnalogC::treatAnalogInfo(SwitchObjectAnalogRec* request)
{
    switch (static_cast<unsigned>(CrAnalogInfoEnum(request->info))) {
    case receiveInfo: return switchOneWayReceive(request);
    case sendInfo: return switchOneWaySend(request);
    case digitInfo: {
        CrConErrorC scratch;
        if (!request->allocate) {
            stopTxDtmfSign();
            return true;
        }
        const unsigned char digit = request->digit;
        const auto tone = crDspToneEnum(digit > highestDigit ? highestDigit : digit);
        return startTxDtmfSign(scratch, tone, crDspAttenuationEnum(crace__analogHooks().toneGenAttenuation()));
    }
    case stopDialToneInfo: {
        CrConErrorC scratch;
        if (currentTone() == CrToneDial && !stopTone(scratch)) aceError("Failed to treat Analog Info, could not stop tone");
        return true;
    }
    default: return true;
    }
}

bool CrAceAnalogC::allocDtmfRec(CrConErrorC& result, SwitchObjectAnalogRec* request)
{
    if (request->allocate) {
        if (!startDtmfReceiver(result, myPortRef, myBChannel, digitsToSwitching, myPortRef, myBChannel, false, false,
                               false)) {
            aceError("Failed to connect dtmfReceiver for analog");
            return false;
        }
        myDtmfReceiverRequest.replyProcessId = request->value;
        return true;
    }
    myDtmfReceiverRequest.replyProcessId = 0;
    if (stopDtmfReceiver(result)) return true;
    aceError("Failed to deallocate dtmfReceiver for analog");
    return false;
}

bool CrAceAnalogC::allocDialToneRec(SwitchDialToneDetS* request)
{
    if (!request->allocate) {
        stopDialToneDetector();
        return true;
    }
    CrConErrorC scratch;
    return startDialToneDetector(scratch, request->value16, request->value, false);
}

bool CrAceAnalogC::allocDtmfTrans(SwitchObjectAnalogRec* request)
{
    if (!request->allocate) {
        deallocTxDtmfResources();
        return true;
    }
    CrConErrorC scratch;
    if (allocTxDtmfResources(scratch)) return true;
    aceError("Failed to allocate a Dtmf transmitter, could not allocate a tone generator");
    return false;
}

bool CrAceAnalogC::allocDualToneReceiver(CrConErrorC& result, SwitchDualToneReceiverRec* request)
{
    if (request->allocate) return startDualToneReceiver(result, request->value, false);
    return stopDualToneReceiver(result);
}

bool CrAceAnalogC::allocFskDemodulator(CrConErrorC& result, SwitchFskDemodulatorRec* request)
{
    if (request->allocate) {
        if (startFskDemodulator(result, request->value, request->hookState, false)) return true;
        aceError("Failed to connect FSK demodulator for analog");
        return false;
    }
    if (stopFskDemodulator(result)) return true;
    aceError("Failed to deallocate FSK demodulator for analog");
    return false;
}

bool CrAceAnalogC::allocCongestionToneDetector(CrConErrorC& result, SwitchCongestionToneDetRec* request)
{
    myCongestionReporter = request->value;
    if (request->allocate) {
        if (startCongestionToneDetector(result, request->flag2, request->levelTwo, false)) return true;
        aceError("Failed to start Congestion Tone Detector");
        return false;
    }
    if (stopCongestionToneDetector(result)) return true;
    aceError("Failed to stop Congestion Tone Detector");
    return false;
}

bool CrAceAnalogC::congestionToneDecoded(SigRec* event)
{
    if (reinterpret_cast<DspToneStateRec const*>(event)->state == 0) {
        aceError("Congestion Tone Detector aborted");
        return false;
    }
    if (myCongestionReporter == 0) return false;
    auto* report = static_cast<SwitchCongestionToneDetectedRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchCongestionToneDetectedRec), SwitchCongestionToneDetectedSig));
    if (report == nullptr) return false;
    report->portRef = static_cast<unsigned short>(myPortRef);
    report->channel = myBChannel;
    OsLibDeviceSynchFacadeC::send(&report, myCongestionReporter);
    if (report != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&report);
    return true;
}
