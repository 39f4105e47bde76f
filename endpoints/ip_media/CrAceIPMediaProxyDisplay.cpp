// The media-proxy endpoint's dump lines after the base's: its IP details,
// and of its SRTP keys only their lengths.

#include "CrAceIPMediaProxyC.h"

#include "ArIpAddressC.h"
#include "CrAceDumpLine.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"


namespace {

void dump(std::string const& line) { crace__dumpLine(line); }

void dump(char const* label, unsigned value) { dump(label + std::to_string(value)); }

void dumpAddress(char const* label, unsigned address)
{
    HeapStr text;
    ArIpAddressC(address).toStr(text);
    dump(std::string(label) + text.cstr());
}

char const* stateText(unsigned state)
{
    static char const* const names[] = {"IP: NoWay,  ", "IP: TxOnly, ", "IP: RxOnly", "IP: TwoWay, "};
    return state < 4 ? names[state] : "IP: ??,     ";
}

void dumpMki(ArMedCryptoEntry const& entry, char const* size, char const* value, char const* lifetime,
             char const* none)
{
    if (!entry.isMkiPresent()) {
        dump(none);
        return;
    }
    dump(size, entry.getMkiLength());
    dump(value, entry.getMki());
    dump(std::string(lifetime) + "2^" + std::to_string(entry.getLifetime()));
}

}  // namespace

void CrAceIPMediaProxyC::display() const
{
    CrAceC::display();
    CrIPInformationC const& info = myIpInfo;
    ArMedAuxiliary::Raw const& aux = info.auxiliary;
    dump("   IP connection params :");
    dump(std::string("   - state          : ") + stateText(myState));
    dumpAddress("   - local IP addr  : ", info.localIpAddress);
    dump("   - local UDP port : ", info.localUdpPort);
    dumpAddress("   - peer  IP addr  : ", info.peerIpAddress);
    dump("   - peer  UDP port : ", info.peerUdpPort);
    dump("   - codec          : ", info.codecType);
    dump("   - frame length   : ", info.frameLength);
    dump("   - aux media attr : ", static_cast<unsigned short>(aux.telEventPayloadType));
    dump(aux.voiceActivityDetection ? "   - VAD            : enabled" : "   - VAD            : disabled");
    dump(aux.comfortNoise ? "   - CNG            : enabled" : "   - CNG            : disabled");
    const unsigned rtcp = static_cast<unsigned>(aux.rtcpHandling);
    if (rtcp == ArMedAuxiliary::RtcpToPeerPort || rtcp == ArMedAuxiliary::RtcpXr) {
        dump(rtcp == ArMedAuxiliary::RtcpXr ? "   - RTCP           : extended reports"
                                            : "   - RTCP           : standard reports");
        dumpAddress("   - RTCP  IP addr  : ", aux.rtcpIpAddr);
        dump("   - RTCP  UDP port : ", static_cast<unsigned short>(aux.rtcpPort));
        dump("   - RTCP  interval : " + std::to_string(static_cast<unsigned short>(aux.rtcpInterval)) + " sec");
    } else {
        dump("   - RTCP           : disabled");
    }
    const ArMedCryptoEntry tx = cryptoEntry(info.txCrypto());
    if (tx.getCryptoSuite() == ArMedCryptoSuiteUnknown) return;
    const ArMedCryptoEntry rx = cryptoEntry(info.rxCrypto());
    dump("   SRTP encryption params :");
    dump("   - ArMedCryptoSuiteEnu  : ", tx.getCryptoSuite());
    dump("   - srtp encr. key : ", keyLength(tx));
    dump("   - srtp decr. key : ", keyLength(rx));
    dumpMki(tx, "   - MKI size TX    : ", "   - MKI value TX   : ", "   - Lifetime TX    : ",
            "   - MKI not required for TX");
    dumpMki(rx, "   - MKI size  RX   : ", "   - MKI value RX   : ", "   - Lifetime RX    : ",
            "   - MKI not required for RX");
}
