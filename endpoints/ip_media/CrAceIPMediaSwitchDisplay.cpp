// The IP media-switch endpoint's dump lines; key lengths only, never a key.

#include "CrAceIPMediaSwitchC.h"

#include "CrAceDumpLine.h"
#include "CrIpMediaDetails.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <string>

namespace {

char const* ipLabel(unsigned state)
{
    static char const* const labels[] = {"IP: NoWay,  ", "IP: TxOnly, ", "IP: RxOnly", "IP: TwoWay, "};
    return state < 4 ? labels[state] : "IP: ??,     ";
}

char const* pcmLabel(unsigned state)
{
    static char const* const labels[] = {"PCM: NoWay", "PCM: TwoWay", "PCM: RxOnly", "PCM: TxOnly"};
    return state < 4 ? labels[state] : "PCM: ??";
}

}  // namespace

void CrAceIPMediaSwitchC::display() const
{
    CrAceC::display();
    CrIPInformationC const& ip = myIpInfo;
    crace__dumpLine("   IP connection params :");
    crace__dumpLine(std::string("   - state          : ") + ipLabel(myState) + pcmLabel(connState()));
    crace__dumpLine("   - local UDP port : " + std::to_string(ip.localUdpPort));
    crace__dumpLine("   - local IP addr  : " + cripmedia__dotted(ip.localIpAddress));
    crace__dumpLine("   - peer  UDP port : " + std::to_string(ip.peerUdpPort));
    crace__dumpLine("   - peer  IP addr  : " + cripmedia__dotted(ip.peerIpAddress));
    crace__dumpLine("   - codec          : " + std::to_string(ip.codecType));
    crace__dumpLine("   - frame length   : " + std::to_string(ip.frameLength));
    crace__dumpLine("   - aux media attr : " + std::to_string(static_cast<unsigned short>(ip.auxiliary.telEventPayloadType)));
    if (ip.auxiliary.voiceActivityDetection) crace__dumpLine("   - VAD required. Not supported by GuRP!");
    if (ip.auxiliary.comfortNoise) crace__dumpLine("   - CNG required. Not supported by GuRP!");
    const unsigned rtcp = ip.auxiliary.rtcpHandling;
    if (rtcp == ArMedAuxiliary::RtcpToPeerPort || rtcp == ArMedAuxiliary::RtcpXr)
        crace__dumpLine("   - RTCP required. Not supported by GuRP!");
    const CrIpMediaCryptoS crypto(ip);
    if (crypto.txSuite() == 0) return;
    crace__dumpLine("   SRTP encryption params :");
    crace__dumpLine("   - ArMedCryptoSuiteEnu  : " + std::to_string(crypto.txSuite()));
    crace__dumpLine("   - srtp encr. key : " + crypto.txKeyLength());
    crace__dumpLine("   - srtp decr. key : " + crypto.rxKeyLength());
    for (bool mki : {crypto.tx.isMkiPresent(), crypto.rxDecoded && crypto.rx.isMkiPresent()})
        crace__dumpLine(mki ? "   - MKI required for TX. Not supported on GuRP!" : "   - MKI not required for TX");
}
