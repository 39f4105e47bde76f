// The IP media-switch endpoint's IP side: taking over the IP details and
// their trace records.

#include "CrAceIPMediaSwitchC.h"

#include "CrAcsTrace.h"
#include "CrDspInterfaceC.h"
#include "CrIpMediaDetails.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MyAceResourcesC.h"

namespace {

const unsigned short noTelephoneEvents = 0xFFFF;

enum RecordEnu : unsigned {
    RecordTwoWay = 16,
    RecordNoWay = 19,
    RecordDetails = 20,
    RecordT38 = 21,
};

ArMedDirectionEnu directionOf(CrAceIPMediaSwitchC::IPMediaStateEnu state)
{
    switch (state) {
    case CrAceIPMediaSwitchC::IPMediaConTxOnly: return ArMedDirectionSendOnly;
    case CrAceIPMediaSwitchC::IPMediaConRxOnly: return ArMedDirectionReceiveOnly;
    case CrAceIPMediaSwitchC::IPMediaConTwoWay: return ArMedDirectionSendReceive;
    default: return ArMedDirectionInactive;
    }
}

}  // namespace

const unsigned short CrAceIPMediaSwitchC::RtpEchoSettingCtrlTable[19] = {
    0x0000, 0x8F00, 0x8100, 0x8700, 0x8100, 0x8100, 0x0000, 0x0000, 0x8F00, 0x0000,
    0x8F00, 0x8F00, 0x8F00, 0x8F00, 0x8F00, 0x0000, 0x0000, 0x0000, 0x0000,
};

CrAceIPMediaSwitchC::CrAceIPMediaSwitchC(SmPortReferenceC const& port, unsigned channel)
    : CrAceC(CrAceIpMediaSwitch, port, channel, false, false)
{
    myAcsType = CrAcsTypeIPMediaSwitch;
}

CrAceIPMediaSwitchC::~CrAceIPMediaSwitchC()
{
    CrConErrorC scratch;
    CrConDtmfEnum outcome{};
    if (toneActive()) stopTone(scratch);
    if (myResourcesP->dtmfReceiverConnected()) stopDtmfReceiver(scratch);
    if (myDtmfToReceiveActive) stopDtmfSignToRx(scratch, outcome);
    if (myDtmfToTransmitActive) stopDtmfSignToTx(scratch, outcome);
    if (myState != IPMediaConNoWay) disconnectIpMedia();
    if (myRtpResourceId.isValid()) crdsp__interface().deallocResource(myRtpResourceId);
    if (myFopResourceId.isValid()) crdsp__interface().deallocResource(myFopResourceId);
    if (myPeerAceP != nullptr) myPeerAceP->resetPeerAceP();
}

unsigned short CrAceIPMediaSwitchC::echoWord() const
{
    const unsigned partner = myPartnerType;
    return partner < sizeof RtpEchoSettingCtrlTable / sizeof RtpEchoSettingCtrlTable[0]
               ? RtpEchoSettingCtrlTable[partner]
               : 0;
}

void CrAceIPMediaSwitchC::detailsRecord(unsigned record, CrIPInformationC const& details) const
{
    if (!CrAcsC::tracingEnabled()) return;
    const CrIpMediaCryptoS crypto(details);
    const unsigned values[8] = {details.localUdpPort,
                                details.peerIpAddress,
                                details.peerUdpPort,
                                details.codecType,
                                details.frameLength,
                                static_cast<unsigned short>(details.auxiliary.telEventPayloadType),
                                static_cast<bool>(details.auxiliary.voiceActivityDetection),
                                crypto.txSuite()};
    const bool withKeys = record <= RecordNoWay;
    CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu(record), id(), values[0], values[1], values[2], values[3],
                                            values[4], values[5], values[6], values[7],
                                            withKeys ? crypto.txKeyLength().c_str() : nullptr,
                                            withKeys ? crypto.rxKeyLength().c_str() : nullptr);
}

void CrAceIPMediaSwitchC::stateRecord() const
{
    if (myState == IPMediaConNoWay) {
        aceRecord(RecordNoWay);
        return;
    }
    // 1 sends record 18, 2 record 17, 3 record 16.
    detailsRecord(RecordNoWay - myState, myIpInfo);
}

void CrAceIPMediaSwitchC::unsupportedNotes(CrIPInformationC const& details) const
{
    if (details.auxiliary.comfortNoise) aceNote(" CNG required. Not supported by GuRP!");
    const unsigned rtcp = details.auxiliary.rtcpHandling;
    if (rtcp == ArMedAuxiliary::RtcpToPeerPort || rtcp == ArMedAuxiliary::RtcpXr)
        aceNote(" RTCP required. Not supported by GuRP!");
    const CrIpMediaCryptoS crypto(details);
    if (crypto.txDecoded && crypto.tx.isMkiPresent()) aceNote(" MKI required for TX. Not supported on GuRP!");
    if (crypto.rxDecoded && crypto.rx.isMkiPresent()) aceNote(" MKI required for TX. Not supported on GuRP!");
}

void CrAceIPMediaSwitchC::t38Record(CrIPInformationC const& details) const
{
    if (!isT38(details.codecType) || !CrAcsC::tracingEnabled()) return;
    ArMedT38ParameterS const& t38 = details.t38Parameters;
    CrMonSwiMonAsynchFacadeC::sendAceRecord(
        SwitchMonAceEnu(RecordT38), id(), static_cast<unsigned short>(t38.t38MaxBitRate),
        static_cast<bool>(t38.t38FaxFillBitRemoval), static_cast<unsigned>(t38.t38FaxRateManagement),
        static_cast<unsigned>(static_cast<long long>(t38.t38FaxMaxBuffer)),
        static_cast<unsigned>(static_cast<long long>(t38.t38FaxMaxDatagram)), static_cast<unsigned>(t38.t38FaxUdpEC),
        details.t38Direction, 0);
}

void CrAceIPMediaSwitchC::applyTelephoneEvents()
{
    const bool supported =
        static_cast<unsigned short>(myIpInfo.auxiliary.telEventPayloadType) != noTelephoneEvents;
    myIpInfo.auxiliary.telEventSupported = supported;
    myTelephoneEventsSupported = supported;
}

bool CrAceIPMediaSwitchC::configureIP(CrConErrorC& result, CrIPInformationC const& details)
{
    if (myState != IPMediaConNoWay) {
        if (details == myIpInfo) {
            aceNote(" ConfigureIP ignored. IP details are identical to the current ones.");
            return true;
        }
        return updateIP(result, details, directionOf(myState));
    }
    aceNote(" CrAceIPMediaSwitchC::configureIP");
    detailsRecord(RecordDetails, details);
    unsupportedNotes(details);
    t38Record(details);
    if (myIpInfo.auxiliary.faxModemPassthrough) aceNote("Fax/Modem pass through (VBD) active");
    if (details.mediaDirection == ArMedDirectionInactive) {
        disconnectIpMedia();
        myIpInfo = details;
        aceNote(" Configure IP ignored. Src UDP port = 0");
        return true;
    }
    myIpInfo = details;
    applyTelephoneEvents();
    return true;
}

bool CrAceIPMediaSwitchC::updateIP(CrConErrorC& result, CrIPInformationC const& details, ArMedDirectionEnu direction)
{
    aceNote(" CrAceIPMediaSwitchC::updateIP");
    detailsRecord(RecordDetails, details);
    unsupportedNotes(details);
    t38Record(details);
    if (myIpInfo.auxiliary.faxModemPassthrough) aceNote("Fax/Modem pass through (VBD) active");

    const bool codecChange = isT38(details.codecType) != isT38(myIpInfo.codecType);
    const CrT38DirectionEnu t38Direction = myIpInfo.t38Direction;
    if (details.routeStatusSuccess)
        myIpInfo = details;
    else
        aceNote(" UpdateIP ignored. Route status != Success");
    if (details.peerIpAddress != 0) applyTelephoneEvents();
    myIpInfo.t38Direction = t38Direction;

    IPMediaStateEnu state = myState;
    switch (direction) {
    case ArMedDirectionSendOnly: state = IPMediaConTxOnly; break;
    case ArMedDirectionReceiveOnly: state = IPMediaConRxOnly; break;
    case ArMedDirectionSendReceive: state = IPMediaConTwoWay; break;
    case ArMedDirectionInactive: state = IPMediaConNoWay; break;
    default: break;
    }

    if (myState == IPMediaConNoWay || !details.routeStatusSuccess) {
        if (connectIpMedia(result, state)) return true;
        aceError("UpdateIP: Failed to connect IP media switch");
        return false;
    }
    disconnectIpMedia();
    if (state == IPMediaConNoWay) return true;
    if (codecChange && myRtpResourceId.isValid() && !crdsp__interface().deallocResource(myRtpResourceId)) {
        aceError("UpdateIP: Failed to deallocate IP media resource");
        return false;
    }
    if (details.peerIpAddress != 0 && !connectIpMedia(result, state)) {
        aceError("UpdateIP: Failed to reconnect IP media switch");
        return false;
    }
    return true;
}
