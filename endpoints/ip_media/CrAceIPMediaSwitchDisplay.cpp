// The IP media-switch endpoint's dump lines; key lengths only, never a key.

#include "CrAceIPMediaSwitchC.h"

#include "CrIpMediaDetails.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <string>

namespace {

void dump(std::string const& line) { CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(line.c_str())); }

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
    dump("   IP connection params :");
    dump(std::string("   - state          : ") + ipLabel(myState) + pcmLabel(connState()));
    dump("   - local UDP port : " + std::to_string(ip.localUdpPort));
    dump("   - local IP addr  : " + cripmedia__dotted(ip.localIpAddress));
    dump("   - peer  UDP port : " + std::to_string(ip.peerUdpPort));
    dump("   - peer  IP addr  : " + cripmedia__dotted(ip.peerIpAddress));
    dump("   - codec          : " + std::to_string(ip.codecType));
    dump("   - frame length   : " + std::to_string(ip.frameLength));
    dump("   - aux media attr : " + std::to_string(static_cast<unsigned short>(ip.auxiliary.telEventPayloadType)));
    if (ip.auxiliary.voiceActivityDetection) dump("   - VAD required. Not supported by GuRP!");
    if (ip.auxiliary.comfortNoise) dump("   - CNG required. Not supported by GuRP!");
    const unsigned rtcp = ip.auxiliary.rtcpHandling;
    if (rtcp == ArMedAuxiliary::RtcpToPeerPort || rtcp == ArMedAuxiliary::RtcpXr)
        dump("   - RTCP required. Not supported by GuRP!");
    const CrIpMediaCryptoS crypto(ip);
    if (crypto.txSuite() == 0) return;
    dump("   SRTP encryption params :");
    dump("   - ArMedCryptoSuiteEnu  : " + std::to_string(crypto.txSuite()));
    dump("   - srtp encr. key : " + crypto.txKeyLength());
    dump("   - srtp decr. key : " + crypto.rxKeyLength());
    for (bool mki : {crypto.tx.isMkiPresent(), crypto.rxDecoded && crypto.rx.isMkiPresent()})
        dump(mki ? "   - MKI required for TX. Not supported on GuRP!" : "   - MKI not required for TX");
}
