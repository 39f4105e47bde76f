// Placeholders of the DTMF, in-band signalling and recording operations
// until their own files arrive: each refuses or does nothing.

#include "CrAceC.h"

bool CrAceC::startDtmfSign(CrConErrorC&, CrConDtmfEnum&, crDspToneEnum) { return false; }
bool CrAceC::stopDtmfSign(CrConErrorC&, CrConDtmfEnum&) { return false; }
bool CrAceC::startDtmfReceiver(CrConErrorC&, SmPortReferenceC const&, unsigned, ArSigSwitchProcessIdEnu,
                               SmPortReferenceC const&, unsigned, bool, bool, bool)
{
    return false;
}
bool CrAceC::stopDtmfReceiver(CrConErrorC&) { return false; }
void CrAceC::sendAsciiSignToCaller(char, unsigned char) {}
void CrAceC::treatDecodedDtmfSign(DspToneDecodedRec*) {}
void CrAceC::treatDetectedRFC4733Event(DspRFC4733EventRec*) {}
void CrAceC::treatYagDetectedRFC4733Event(SwitchYagRFC4733DetectionRec const*) {}
bool CrAceC::allocFskDemodulator(CrConErrorC&, SwitchFskDemodulatorRec*) { return false; }
bool CrAceC::allocFskModulator(CrConErrorC&, SwitchFskModulatorRec*) { return false; }
bool CrAceC::dualToneAlertSigStartJob(CrConErrorC&, SwitchDualToneAlertSigRec*) { return false; }
bool CrAceC::allocCongestionToneDetector(CrConErrorC&, SwitchCongestionToneDetRec*) { return false; }
bool CrAceC::allocDualToneReceiver(CrConErrorC&, SwitchDualToneReceiverRec*) { return false; }
bool CrAceC::startRecording(CrConErrorC&, SigRec*) { return false; }
bool CrAceC::stopRecording(CrConErrorC&) { return true; }
bool CrAceC::getRecordingTimeslots(CrConTimeSlotC&, CrConTimeSlotC&) { return false; }
bool CrAceC::startMfTone(CrConErrorC&, SwitchStartMfToneRec*) { return false; }
bool CrAceC::stopMfTone(CrConErrorC&) { return false; }
bool CrAceC::startMfReceiver(CrConErrorC&, SwitchStartMfToneReceiverRec*) { return false; }
bool CrAceC::stopMfReceiver(CrConErrorC&) { return false; }
bool CrAceC::startDtmfSignToRx(CrConErrorC&, CrConDtmfEnum&, crDspToneEnum) { return false; }
bool CrAceC::startDtmfSignToTx(CrConErrorC&, CrConDtmfEnum&, crDspToneEnum) { return false; }
bool CrAceC::stopDtmfSignToRx(CrConErrorC&, CrConDtmfEnum&) { return false; }
bool CrAceC::stopDtmfSignToTx(CrConErrorC&, CrConDtmfEnum&) { return false; }
bool CrAceC::restartDtmfReceiver() { return false; }
bool CrAceC::startDialToneDetector(CrConErrorC&, unsigned short, unsigned, bool) { return false; }
void CrAceC::stopDialToneDetector() {}
bool CrAceC::allocTxDtmfResources(CrConErrorC&) { return false; }
void CrAceC::deallocTxDtmfResources() {}
bool CrAceC::startTxDtmfSign(CrConErrorC&, crDspToneEnum, crDspAttenuationEnum) { return false; }
void CrAceC::stopTxDtmfSign() {}
bool CrAceC::startFskDemodulator(CrConErrorC&, unsigned, CrDspFskHookStateEnum, bool) { return false; }
bool CrAceC::stopFskDemodulator(CrConErrorC&) { return false; }
bool CrAceC::startFskModulatorRx(CrConErrorC&, SwitchFskModulatorRec*) { return false; }
bool CrAceC::startFskModulatorTx(CrConErrorC&, SwitchFskModulatorRec*) { return false; }
bool CrAceC::stopFskModulator(CrConErrorC&) { return false; }
bool CrAceC::startDualToneAlertSigGen(CrConErrorC&) { return false; }
bool CrAceC::stopDualToneAlertSigGen(CrConErrorC&) { return false; }
bool CrAceC::startCongestionToneDetector(CrConErrorC&, bool, bool, bool) { return false; }
bool CrAceC::stopCongestionToneDetector(CrConErrorC&) { return false; }
bool CrAceC::startDualToneReceiver(CrConErrorC&, unsigned, bool) { return false; }
bool CrAceC::stopDualToneReceiver(CrConErrorC&) { return false; }
bool CrAceC::startAnalogModem(CrConErrorC&, bool) { return false; }
bool CrAceC::stopAnalogModem(CrConErrorC&) { return false; }
bool CrAceC::analogModemUpdateDisconnectV42(CrConErrorC&) { return false; }
void CrAceC::dtmfStartJob(SwitchDtmfRec*) {}
void CrAceC::dtmfKillJob() {}
void CrAceC::dtmfTmoExpired(SwitchDtmfTmoRec*) {}
void CrAceC::stopRunningDspFunctions() {}
void CrAceC::stopDtmfSignsAndJob() {}
void CrAceC::releaseDtmfSignResources() {}
