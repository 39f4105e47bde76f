#include "CrSwiContC.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiContTrace.h"
#include "SwitchCmdRecords.h"
#include "SwitchObjectRecords.h"
#include "SwitchRecords.h"

#include "CrConH8mTimeSlotAdminC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "DspIpMediaEventRecords.h"
#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "RaloSignals.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const unsigned swiMgrUnusedSize = 250;

bool bracketed(unsigned family)
{
    switch (family) {
    case SwitchTimerFamily:
    case SwitchFamily:
    case AudioPlayerFamily:
    case WavePlayerFamily:
    case FskFamily:
    case DtmfJobFamily:
    case DspFamily: return true;
    default: return false;
    }
}

bool served(unsigned family) { return bracketed(family) || family == RaloFamily || family == SmServiceFamily || family == SwitchMonFamily; }

unsigned readNet32(SigRec* sig, unsigned offset)
{
    unsigned value;
    memcpy(&value, reinterpret_cast<unsigned char*>(sig) + offset, sizeof value);
    return ntohl(value);
}

}  // namespace

CrSwiContC::CrSwiContC()
    : mySwiMgr(swiMgrUnusedSize),
      myIsSatellite(CrSwiAsynchProxyC::localNodeIsSatellite()),
      myQIRT7ResourcesIt(myQIRT7Resources.end())
{
}

bool CrSwiContC::handleSig(SigRec*& sig)
{
    const unsigned family = switchFamilyOf(sig->sigNo);
    if (!served(family)) return false;
    const bool brackets = bracketed(family) && CrSwiMgrC::tracingEnabled();
    const unsigned sigNo = sig->sigNo;
    const unsigned sender = OsLibDeviceSynchFacadeC::sender(&sig);
    if (brackets) CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrStart, sender, sigNo, 0, 0, 0, 0);
    dispatch(sig);
    if (brackets) CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(SwitchMonSwiMgrEnd, sender, sigNo, 0, 0, 0, 0);
    return true;
}

void CrSwiContC::dispatch(SigRec*& sig)
{
    switch (switchFamilyOf(sig->sigNo)) {
    case RaloFamily: handleMediaProxyState(sig); break;
    case AudioPlayerFamily:
    case WavePlayerFamily: executeAudioPlayerCommand(sig); break;
    case SmServiceFamily: handleLateSmAnswer(sig); break;
    case SwitchFamily: dispatchSwitching(sig); break;
    case SwitchMonFamily: handleSwitchMonRequest(sig); break;
    case DtmfJobFamily: handleDtmfJobFamily(sig); break;
    case SwitchTimerFamily: handleTimer(sig); break;
    case DspFamily: handleDspEvent(sig); break;
    case FskFamily: handleFskFamily(sig); break;
    default:
        reportUnknownSignalMinor(static_cast<unsigned short>(switchFamilyOf(sig->sigNo)),
                                 static_cast<unsigned short>(switchOperationOf(sig->sigNo)));
        break;
    }
}

void CrSwiContC::dispatchSwitching(SigRec*& sig)
{
    switch (sig->sigNo) {
    case SwitchObjectAllocSig: switchObjectAlloc(sig); break;
    case SwitchObjectShareSig:
    case SwitchObjectFreeSig: switchObjectCommand(sig); break;
    case SwitchObjectSetBChannelInfoSig: switchObjectBChannelInfo(sig); break;
    case SwitchObjectConfigureIPSig: switchObjectConfigureIP(sig); break;
    case SwitchUpdatePeerIPDetailsSig: handleUpdatePeerIPDetailsNotif(sig); break;
    case SwitchErrorSig: handleErrorReportedBySatellite(sig); break;
    case SwitchCompletedFskModulatorSig:
        forward(sig, fskCompletionOriginOffset, "Fwd SwitchCompletedFskModulator to originProcId");
        break;
    case SwitchCompletedDualToneAlertSig:
        forward(sig, fskCompletionOriginOffset, "Fwd SwitchCompletedDualToneAlertSigGen to originProcId");
        break;
    case SwitchAnalogInfoSig:
    case SwitchAllocDtmfRecSig:
    case SwitchAllocDialToneRecSig:
    case SwitchAllocDtmfTransSig:
    case SwitchTransmitDtmfDigitSig: switchCmdAnalog(sig); break;
    case SwitchFskDemodulatorSig:
    case SwitchFskModulatorSig:
    case SwitchDualToneAlertSig:
    case SwitchDualToneReceiverSig:
    case SwitchCongestionToneDetSig:
    case SwitchAnalogModemUpdateSig: executeAnalogService(sig); break;
    case SwitchTerminalFskPacketStartSig:
    case SwitchTerminalFskPacketStopSig: executeTerminalFskPacket(sig); break;
    case SwitchDualToneAlertSigTmoSig:
    case SwitchTerminalFskPacketTmoSig:
    case SwitchDelayStartAnalogModemTmoSig: handleAnalogTimer(sig); break;
    case SwitchT38ForcedDisconnectSig: handleT38ForcedDisconnect(sig); break;
    case SwitchYagRFC4733DetectionSig: handleYagTelephoneEvent(sig); break;
    case SwitchT38RegisterSig: myT38Observers.insert(OsLibDeviceSynchFacadeC::sender(&sig)); break;
    case SwitchT38DeregisterSig: myT38Observers.erase(OsLibDeviceSynchFacadeC::sender(&sig)); break;
    case SwitchConnectAnalogPortSig:
    case SwitchDisconnectAnalogPortSig:
    case SwitchConnectMusicPortSig: executeAnalogPortSwitchCommand(sig); break;
    case SwitchStatisticsSig: provideStatistics(OsLibDeviceSynchFacadeC::sender(&sig)); break;
    case SwitchStartCallRecordingSig:
    case SwitchStopCallRecordingSig: executeCallRecordingCommand(sig); break;
    case SwitchStartHandsfreeSig:
    case SwitchStopHandsfreeSig: executeHandsfreeCommand(sig); break;
    case SwitchStartToneSig:
    case SwitchStopToneSig: executeToneCommand(sig); break;
    case SwitchStartDtmfReceiverSig:
    case SwitchStopDtmfReceiverSig: executeDtmfReceiverCommand(sig); break;
    case SwitchStartMfToneSig:
    case SwitchStopMfToneSig:
    case SwitchStartMfReceiverSig:
    case SwitchStopMfReceiverSig: executeMfCommand(sig); break;
    case SwitchStartMuteSig:
    case SwitchStopMuteSig: executeMuteCommand(sig); break;
    case SwitchMusicSettingsSig:
    case SwitchMusicOnHoldFileNameSig:
    case SwitchMusicOnHoldForIPPhonesSig: executeMusicOnHoldCommand(sig); break;
    case SwitchSatRegistrationSig: handleSatelliteRegistration(sig); break;
    case SwitchAddToneRhythmsSig: executeToneRhythmsCommand(sig, true); break;
    case SwitchRemoveToneRhythmsSig: executeToneRhythmsCommand(sig, false); break;
    default: executeSwitchCommand(sig); break;
    }
}

void CrSwiContC::handleMediaProxyState(SigRec*& sig)
{
    if (sig->sigNo == raloSigNo(RaloEnabled)) CrSwiMgrC::mediaProxyUseOn(true);
    if (sig->sigNo == raloSigNo(RaloDisabled)) CrSwiMgrC::mediaProxyUseOn(false);
}

void CrSwiContC::handleLateSmAnswer(SigRec*& sig)
{
    crswi__traceError("Response to Sm service too late");
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 20334, 0, switchOperationOf(sig->sigNo), 0, 0,
                                        ArNodeIdC());
}

void CrSwiContC::forward(SigRec*& sig, unsigned offset, char const* note)
{
    if (!crswi__holds(sig, offset + 4)) return;
    if (note != nullptr) crswi__traceNote("%s", note);
    const unsigned destination = readNet32(sig, offset);
    if (destination == 0) return;
    OsLibDeviceSynchFacadeC::send(&sig, destination);
}

void CrSwiContC::provideStatistics(unsigned process)
{
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    auto* answer = static_cast<SwitchLogTimeslotStatisticsRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchLogTimeslotStatisticsRec), SwitchStatisticsSig));
    if (answer == nullptr) return;
    if (admin != nullptr) admin->getStatistics(answer->statistics);
    OsLibDeviceSynchFacadeC::send(&answer, process);
}

void CrSwiContC::handleErrorReportedBySatellite(SigRec*& sig)
{
    if (!CrSwiMgrC::tracingEnabled() || !crswi__holds(sig, 8 + sizeof(CrConErrorS))) return;
    CrConErrorC result;
    result = reinterpret_cast<SwitchErrorRec*>(sig)->result;
    crswi__traceError("Satellite nodeId %02u reports an error:", unsigned(static_cast<unsigned short>(result.getNodeId())));
    reportError(result);
    crswi__traceError("Satellite error response not handled");
}

void CrSwiContC::reportError(CrConErrorC const& result) const
{
    HeapStr text;
    result.toStr(text);
    if (text.cstr()[0] != '\0') CrMonSwiMonAsynchFacadeC::sendSwitchingError(text);
}

void CrSwiContC::reportUnknownSignalMinor(unsigned short family, unsigned short operation) const
{
    crswi__traceError("Unknown Minor %x for Major %x", operation, family);
}
