// The IP phone endpoint's tones, DTMF and media details: played by the
// phone itself or by the attached RTP endpoint.

#include "CrAceIpPhoneC.h"

#include "CrAceDumpLine.h"
#include "CrAcsHooks.h"
#include "CrIpMediaDetails.h"
#include "CrIpPhoneHooks.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <string>

namespace {

const unsigned PhoneRecordDetails = 20;

bool playedByRtp(unsigned tone) { return tone == CrToneExternalMusic || tone == CrToneInternalMusic; }

// Park follows the node's music source when the phones hear music.
CrToneEnum parkTone()
{
    const unsigned source = cracs__hooks().musicSource();
    if (source > CrMusicSourceC::InternalMusicSecond) return CrTonePark;
    if (source >= CrMusicSourceC::InternalMusic) return CrToneInternalMusic;
    if (source == CrMusicSourceC::ExternalMusic) return CrToneExternalMusic;
    return CrToneSilence;
}

}  // namespace

bool CrAceIpPhoneC::startTone(CrConErrorC& result, CrToneEnum tone)
{
    myCurrentTone = static_cast<unsigned char>(tone);
    if (myProtocol == CrAceProtocol2) return myRtpAce != nullptr && myRtpAce->startTone(result, tone);
    if (myProtocol != CrAceProtocol1 || cripphone__hooks().localNodeIsSatellite()) return false;
    if (tone == CrTonePark && cripphone__hooks().mohForIpPhones()) {
        tone = parkTone();
        myCurrentTone = static_cast<unsigned char>(tone);
    }
    if (playedByRtp(tone)) return myRtpAce != nullptr && myRtpAce->startTone(result, tone);
    sendPlayToneCmd(tone, false);
    return true;
}

bool CrAceIpPhoneC::stopTone(CrConErrorC& result)
{
    const unsigned tone = myCurrentTone;
    myCurrentTone = 0;
    if (myProtocol == CrAceProtocol2) {
        if (myRtpAce != nullptr) myRtpAce->stopTone(result);
    } else if (myProtocol == CrAceProtocol1 && !cripphone__hooks().localNodeIsSatellite()) {
        if (!playedByRtp(tone))
            sendStopToneCmd();
        else if (myRtpAce != nullptr)
            myRtpAce->stopTone(result);
    }
    return true;
}

bool CrAceIpPhoneC::startDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign)
{
    outcome = CrConDtmfEnum(0);
    stopAnyTone();
    bool done = true;
    if (myRtpAce == nullptr || myRtpAce->getAcsType() == CrAcsTypeIPMediaProxy) {
        const unsigned char code = sign <= 14 ? static_cast<unsigned char>(sign) : 15;
        sendPlayDTMFCmd(code);
        myCurrentTone = code;
    } else {
        done = myRtpAce->startDtmfSignToTx(result, outcome, sign);
    }
    if (done) outcome = CrConDtmfDone;
    myDtmfToTransmitActive = true;
    return done;
}

bool CrAceIpPhoneC::stopDtmfSignToTx(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    outcome = CrConDtmfEnum(0);
    const bool done = myRtpAce == nullptr || myRtpAce->stopDtmfSignToTx(result, outcome);
    myCurrentTone = 0;
    if (done) outcome = CrConDtmfDone;
    myDtmfToTransmitActive = false;
    return done;
}

bool CrAceIpPhoneC::startDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum sign)
{
    outcome = CrConDtmfEnum(0);
    stopAnyTone();
    const bool done = myRtpAce == nullptr || myRtpAce->startDtmfSignToRx(result, outcome, sign);
    if (done) outcome = CrConDtmfDone;
    myDtmfToReceiveActive = true;
    return done;
}

bool CrAceIpPhoneC::stopDtmfSignToRx(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    outcome = CrConDtmfEnum(0);
    stopAnyTone();
    const bool done = myRtpAce == nullptr || myRtpAce->stopDtmfSignToRx(result, outcome);
    if (done) outcome = CrConDtmfDone;
    myDtmfToReceiveActive = false;
    return done;
}

bool CrAceIpPhoneC::startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone)
{
    if (myProtocol == CrAceProtocol2) aceNote(" StartDtmfSign()  CrAceProtocolSip");
    if (myProtocol != CrAceProtocol1 && myProtocol != CrAceProtocol2) return true;
    return startDtmfSignToTx(result, outcome, tone);
}

bool CrAceIpPhoneC::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    if (myProtocol == CrAceProtocol2) aceNote("  StopDtmfSign()  CrAceProtocolSip");
    if (myProtocol != CrAceProtocol1 && myProtocol != CrAceProtocol2) return true;
    return stopDtmfSignToTx(result, outcome);
}

bool CrAceIpPhoneC::startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                                      ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                                      unsigned replyChannel, bool robust, bool detectionFlag, bool useOwnWriteSlot)
{
    myDtmfReceiverRequest.replyProcess = replyProcess;
    myDtmfReceiverRequest.replyPortRef = replyPort;
    myDtmfReceiverRequest.replyChannel = replyChannel;
    myDtmfReceiverRequest.robust = robust;
    myDtmfReceiverRequest.detectionFlag = detectionFlag;
    return myRtpAce == nullptr || myRtpAce->startDtmfReceiver(result, port, channel, replyProcess, replyPort,
                                                              replyChannel, robust, detectionFlag, useOwnWriteSlot);
}

bool CrAceIpPhoneC::stopDtmfReceiver(CrConErrorC& result)
{
    return myRtpAce == nullptr || myRtpAce->stopDtmfReceiver(result);
}

bool CrAceIpPhoneC::changeReceivingTS(CrConErrorC& result, CrConTimeSlotC const& slot)
{
    return myRtpAce == nullptr || myRtpAce->changeReceivingTS(result, slot);
}

void CrAceIpPhoneC::treatDecodedDtmfSign(DspToneDecodedRec* event)
{
    if (myRtpAce != nullptr) myRtpAce->treatDecodedDtmfSign(event);
}

bool CrAceIpPhoneC::configureIP(CrConErrorC& result, CrIPInformationC const& info)
{
    if (myRtpAce != nullptr) return myRtpAce->configureIP(result, info);
    detailsRecord(PhoneRecordDetails, info);
    return false;
}

bool CrAceIpPhoneC::updateIP(CrConErrorC& result, CrIPInformationC const& info, ArMedDirectionEnu direction)
{
    if (myRtpAce != nullptr && info.updatePortRefNr == static_cast<unsigned short>(myPortRef))
        return myRtpAce->updateIP(result, info, direction);
    detailsRecord(PhoneRecordDetails, info);
    myIpInfo = info;
    VoIPStateEnu state = myVoipStateKnown ? myVoipState : TwoWay;
    switch (direction) {
    case ArMedDirectionSendOnly: state = TxOnly; break;
    case ArMedDirectionReceiveOnly: state = RxOnly; break;
    case ArMedDirectionSendReceive: state = TwoWay; break;
    case ArMedDirectionInactive: state = NoWay; break;
    default: break;
    }
    sendSwitchingCmd(state);
    return false;
}

bool CrAceIpPhoneC::setConnectionType(CrConErrorC& result, ConnectionEnum type)
{
    switch (type) {
    case ConnectionUndef: stopAnyTone(); break;
    case ConnectionHeld:
        stopAnyTone();
        if (!startTone(result, CrTonePark)) return false;
        break;
    case ConnectionOneWay:
    case ConnectionTwoWay:
        if (!cripphone__hooks().localNodeIsSatellite() && myRtpAce == nullptr) {
            stopAnyTone();
            sendSwitchingCmd(TwoWay);
        }
        break;
    default: break;
    }
    CrAceC::setConnectionType(result, type);
    return true;
}

void CrAceIpPhoneC::display() const
{
    static char const* const states[] = {"NoWay", "TxOnly", "RxOnly", "TwoWay"};
    CrAceC::display();
    crace__dumpLine("   IP connection params :");
    crace__dumpLine(std::string("   - state          : ") + (myVoipState <= TwoWay ? states[myVoipState] : "??"));
    crace__dumpLine("   - local UDP port : " + std::to_string(myIpInfo.localUdpPort));
    crace__dumpLine("   - peer  UDP port : " + std::to_string(myIpInfo.peerUdpPort));
    crace__dumpLine("   - peer  IP addr  : " + cripmedia__dotted(myIpInfo.peerIpAddress));
    crace__dumpLine("   - codec          : " + std::to_string(myIpInfo.codecType));
    crace__dumpLine("   - frame length   : " + std::to_string(myIpInfo.frameLength));
    crace__dumpLine("   - aux media attr : " +
         std::to_string(static_cast<unsigned short>(myIpInfo.auxiliary.telEventPayloadType)));
    if (myRtpAce == nullptr) {
        crace__dumpLine("   no WEM ace attached");
        return;
    }
    crace__dumpLine("   attached WEM ace :");
    myRtpAce->display();
}
