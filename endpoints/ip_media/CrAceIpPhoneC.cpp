// The IP phone endpoint: its attached RTP endpoint and the commands to the
// phone.

#include "CrAceIpPhoneC.h"

#include "CrIpMediaDetails.h"
#include "CrIpPhoneHooks.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "IpPhoneSignals.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const unsigned char otherSign = 15;
const unsigned defineToneHead = 116;

template <typename T> void put(unsigned char* sig, unsigned offset, T value) { memcpy(sig + offset, &value, sizeof value); }

// A command with the port reference and channel + 1 in place.
unsigned char* command(unsigned sigNo, unsigned size, SmPortReferenceC const& port, unsigned channel)
{
    auto* sig = static_cast<unsigned char*>(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo));
    if (sig == nullptr) return nullptr;
    put(sig, 8, htons(static_cast<unsigned short>(port)));
    put(sig, 10, htons(static_cast<unsigned short>(channel + 1)));
    return sig;
}

void send(unsigned char* sig)
{
    if (sig == nullptr) return;
    SigRec* rec = reinterpret_cast<SigRec*>(sig);
    OsLnhDeviceSynchFacadeC::osLnhSend(&rec, OsLnh_agAllProc, true);
}

}  // namespace

CrAceIpPhoneC::CrAceIpPhoneC(SmPortReferenceC const& port, unsigned channel, CrAceProtocolEnum protocol,
                             SmCountryEnum const& country)
    : CrAceC(CrAceIpPhone, port, channel, false, false), myProtocol(protocol)
{
    myAcsType = CrAcsTypeIpPhone;
    if (static_cast<unsigned char>(country) != SmCountryEnum::Undef)
        setCountry(ArVntCountryEnu(static_cast<unsigned char>(country)));
}

CrAceIpPhoneC::~CrAceIpPhoneC()
{
    stopAnyTone();
    stopActiveDtmf();
    if (myRtpAce != nullptr) myRtpAce->resetPeerAceP();
}

void CrAceIpPhoneC::setRtpAce(CrAceC* rtpAce, SmPortReferenceC const& portRef, unsigned channel)
{
    // An endpoint let go no longer points back at the phone.
    if (myRtpAce != nullptr && myRtpAce != rtpAce) myRtpAce->resetPeerAceP();
    myRtpAce = rtpAce;
    myRtpPortRef = portRef;
    myRtpChannel = channel;
    if (rtpAce != nullptr) rtpAce->setPeerAceP(this);
}

void CrAceIpPhoneC::resetPeerAceP()
{
    myRtpAce = nullptr;
    myRtpPortRef = SmPortReferenceC(0);
    myRtpChannel = 0;
}

bool CrAceIpPhoneC::rfc2833Supported() const { return myIpInfo.auxiliary.telEventSupported; }

bool CrAceIpPhoneC::commandsGo() const
{
    return myProtocol == CrAceProtocol1 && !cripphone__hooks().localNodeIsSatellite();
}

void CrAceIpPhoneC::detailsRecord(unsigned record, CrIPInformationC const& details) const
{
    if (!CrAcsC::tracingEnabled()) return;
    CrMonSwiMonAsynchFacadeC::sendAceRecord(
        SwitchMonAceEnu(record), id(), details.localUdpPort, details.peerIpAddress, details.peerUdpPort,
        details.codecType, details.frameLength, static_cast<unsigned short>(details.auxiliary.telEventPayloadType),
        static_cast<bool>(details.auxiliary.voiceActivityDetection), CrIpMediaCryptoS(details).txSuite());
}

bool CrAceIpPhoneC::sendSwitchingCmd(VoIPStateEnu state)
{
    if (state > TwoWay) return true;
    myVoipState = state;
    myVoipStateKnown = true;
    if (!commandsGo() || myIpInfo.codecType == 0 || myIpInfo.frameLength == 0) return true;
    CrIPInformationC sent = myIpInfo;
    if (state == NoWay) {
        sent.localUdpPort = 0;
        sent.peerUdpPort = 0;
    }
    if (state == NoWay || state == RxOnly) sent.peerIpAddress = 0;
    // 1 traces record 18, 2 record 17, 3 record 16, NoWay record 19.
    detailsRecord(19 - state, sent);
    unsigned char* sig = command(IpPhoneSwitchingCmdSig, 68, myPortRef, myBChannel);
    if (sig == nullptr) return true;
    put(sig, 12, htons(sent.localUdpPort));
    put(sig, 14, htons(sent.peerUdpPort));
    put(sig, 16, htonl(sent.peerIpAddress));
    put(sig, 20, htonl(sent.codecType));
    put(sig, 24, htonl(sent.frameLength));
    memcpy(sig + 28, &sent.auxiliary, sizeof sent.auxiliary);
    put(sig, 64, htonl(sent.updateValue));
    send(sig);
    return true;
}

bool CrAceIpPhoneC::sendPlayDTMFCmd(unsigned char sign) const
{
    if (!commandsGo()) return true;
    unsigned char* sig = command(IpPhonePlayDtmfCmdSig, 16, myPortRef, myBChannel);
    if (sig != nullptr) sig[12] = sign <= 14 ? sign : otherSign;
    send(sig);
    return true;
}

bool CrAceIpPhoneC::sendPlayToneCmd(CrToneEnum tone, bool flag) const
{
    if (!commandsGo()) return true;
    unsigned char* sig = command(IpPhonePlayToneCmdSig, 20, myPortRef, myBChannel);
    if (sig != nullptr) {
        put(sig, 12, htonl(static_cast<unsigned>(tone)));
        sig[16] = flag ? 1 : 0;
        sig[17] = 0;
    }
    send(sig);
    return true;
}

bool CrAceIpPhoneC::sendStopToneCmd() const
{
    if (commandsGo()) send(command(IpPhoneStopToneCmdSig, 12, myPortRef, myBChannel));
    return true;
}

bool CrAceIpPhoneC::sendDefineToneCmd(unsigned short length, unsigned char const* bytes) const
{
    if (!commandsGo()) return true;
    unsigned char* sig = command(IpPhoneDefineToneCmdSig, defineToneHead + length, myPortRef, myBChannel);
    if (sig != nullptr) {
        put(sig, 14, htons(length));
        if (bytes != nullptr) memcpy(sig + 16, bytes, length);
    }
    send(sig);
    return true;
}
