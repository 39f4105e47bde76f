// The IP side of the media-proxy endpoint: taking over IP details, and
// opening and closing its two directions at the proxy.

#include "CrAceIPMediaProxyC.h"

#include "ArIpAddressC.h"
#include "ArMedCryptoEntry.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "RaloAsynchFacadeC.h"

#include <cstdio>
#include <cstring>

namespace {

const unsigned recordDisconnect = 10;
const unsigned recordTwoWay = 16;
const unsigned recordRxOnly = 17;
const unsigned recordTxOnly = 18;
const unsigned recordNoWay = 19;
const unsigned recordDetails = 20;
const unsigned short noPayloadType = 0xFFFF;
const auto codecUnspecified = CrConErrorC::SwitchingError(49);

std::string format(char const* pattern, unsigned value)
{
    char text[64];
    snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string addressText(unsigned address)
{
    HeapStr text;
    ArIpAddressC(address).toStr(text);
    return text.cstr();
}

// Sent also while tracing is off.
void mkiDump(char const* direction, ArMedCryptoEntry const& entry)
{
    const std::string line = std::string(" MKI ") + direction + " size: " + std::to_string(entry.getMkiLength()) +
                             ", " + format("value: %04x, ", entry.getMki()) + "lifetime: 2^" +
                             std::to_string(entry.getLifetime());
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(line.c_str()));
}

}  // namespace

// A text that is no crypto attribute leaves the entry empty: no suite, no key.
ArMedCryptoEntry CrAceIPMediaProxyC::cryptoEntry(std::string const& text)
{
    ArMedCryptoEntry entry;
    entry.decodeFromStr(text.c_str());
    return entry;
}

unsigned CrAceIPMediaProxyC::keyLength(ArMedCryptoEntry const& entry)
{
    return static_cast<unsigned>(strlen(entry.getKey()));
}

void CrAceIPMediaProxyC::ipInfoRecord(unsigned record, CrIPInformationC const& info) const
{
    if (!CrAcsC::tracingEnabled()) return;
    const ArMedCryptoEntry tx = cryptoEntry(info.txCrypto());
    const ArMedCryptoEntry rx = cryptoEntry(info.rxCrypto());
    const std::string txKey = std::to_string(keyLength(tx));
    const std::string rxKey = std::to_string(keyLength(rx));
    CrMonSwiMonAsynchFacadeC::sendAceRecord(
        SwitchMonAceEnu(record), id(), info.localUdpPort, info.peerIpAddress, info.peerUdpPort, info.codecType,
        info.frameLength, static_cast<unsigned short>(info.auxiliary.telEventPayloadType),
        static_cast<bool>(info.auxiliary.voiceActivityDetection), tx.getCryptoSuite(), txKey.c_str(), rxKey.c_str());
}

void CrAceIPMediaProxyC::traceIpMediaInfo(RaloStateEnu state)
{
    myState = state;
    switch (state) {
    case NoWay:
        if (CrAcsC::tracingEnabled())
            CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu(recordNoWay), id(), 0, 0, 0, 0, 0, 0, 0, 0);
        break;
    case TxOnly: ipInfoRecord(recordTxOnly, myIpInfo); break;
    case RxOnly: ipInfoRecord(recordRxOnly, myIpInfo); break;
    case TwoWay: ipInfoRecord(recordTwoWay, myIpInfo); break;
    }
}

void CrAceIPMediaProxyC::noteMediaSettings(CrIPInformationC const& info) const
{
    ArMedAuxiliary::Raw const& aux = info.auxiliary;
    aceNote((std::string(aux.voiceActivityDetection ? " VAD : yes, " : " VAD : no, ") +
             (aux.comfortNoise ? "CNG : yes" : "CNG : no"))
                .c_str());
    const unsigned rtcp = static_cast<unsigned>(aux.rtcpHandling);
    if (rtcp == ArMedAuxiliary::RtcpToPeerPort || rtcp == ArMedAuxiliary::RtcpXr) {
        const char* portPattern = rtcp == ArMedAuxiliary::RtcpXr ? ":%d, " : ":%d";
        aceNote((" RTCP: standard reports, IP addr.: " + addressText(aux.rtcpIpAddr) +
                 format(portPattern, static_cast<unsigned short>(aux.rtcpPort)) +
                 format("interval: %d sec", static_cast<unsigned short>(aux.rtcpInterval)))
                    .c_str());
    } else {
        aceNote(" RTCP: no");
    }
    const ArMedCryptoEntry tx = cryptoEntry(info.txCrypto());
    if (tx.getCryptoSuite() == ArMedCryptoSuiteUnknown) return;
    const ArMedCryptoEntry rx = cryptoEntry(info.rxCrypto());
    if (tx.isMkiPresent())
        mkiDump("TX", tx);
    else
        aceNote(" MKI not required for TX");
    if (rx.isMkiPresent())
        mkiDump("RX", rx);
    else
        aceNote(" MKI not required for RX");
}

void CrAceIPMediaProxyC::takeTelephoneEvents()
{
    if (static_cast<unsigned short>(myIpInfo.auxiliary.telEventPayloadType) != noPayloadType)
        myIpInfo.auxiliary.telEventSupported = true;
    myTelephoneEventsSupported = myIpInfo.auxiliary.telEventSupported;
}

bool CrAceIPMediaProxyC::configureIP(CrConErrorC& result, CrIPInformationC const& info)
{
    if (myState != NoWay) {
        if (info == myIpInfo) {
            aceNote(" ConfigureIP ignored. IP details are identical to the current ones.");
            return true;
        }
        static const ArMedDirectionEnu directionOfState[] = {ArMedDirectionInactive, ArMedDirectionSendOnly,
                                                             ArMedDirectionReceiveOnly, ArMedDirectionSendReceive};
        // A state recorded from outside the four keeps itself.
        return updateIP(result, info, myState <= TwoWay ? directionOfState[myState] : ArMedDirectionUndef);
    }
    ipInfoRecord(recordDetails, info);
    noteMediaSettings(info);
    if (info.mediaDirection == ArMedDirectionInactive) {
        disconnectIpMedia();
        myIpInfo = info;
        aceNote(" Configure IP ignored. Direction is set to Inactive");
        return true;
    }
    // The proxy is contacted when a connection connects the endpoint.
    myIpInfo = info;
    takeTelephoneEvents();
    return true;
}

bool CrAceIPMediaProxyC::updateIP(CrConErrorC& result, CrIPInformationC const& info, ArMedDirectionEnu direction)
{
    ipInfoRecord(recordDetails, info);
    RaloStateEnu state = myState;
    char const* name = "Undefined";
    switch (direction) {
    case ArMedDirectionSendOnly:
        state = TxOnly;
        name = "SendOnly";
        break;
    case ArMedDirectionReceiveOnly:
        state = RxOnly;
        name = "ReceiveOnly";
        break;
    case ArMedDirectionSendReceive:
        state = TwoWay;
        name = "SendReceive";
        break;
    case ArMedDirectionInactive:
        state = NoWay;
        name = "Inactive";
        break;
    default: break;
    }
    aceNote((std::string(" Direction: ") + name).c_str());
    if (info.routeStatusSuccess)
        myIpInfo = info;
    else
        aceNote(" UpdateIP ignored. Route status != Success");
    if (info.peerIpAddress != 0) takeTelephoneEvents();

    if (myState == NoWay || !info.routeStatusSuccess) {
        const bool connected = connectIpMedia(result, state);
        if (!connected) aceError(" UpdateIP: Failed to connect the Media Proxy");
        return connected;
    }
    disconnectIpMedia();
    if (state == NoWay || info.peerIpAddress == 0) return true;
    if (connectIpMedia(result, state)) return true;
    aceError(" UpdateIP: Failed to reconnect the Media Proxy");
    return false;
}

void CrAceIPMediaProxyC::sendIpOpen(RaloMinorEnu minor, char const* name, std::string const& crypto) const
{
    const std::string note = std::string(" send IP open one way (") + name + ") to ralo";
    aceNote(note.c_str());
    const bool sent = RaloAsynchFacadeC::sendIpOpenOneWay(
        minor, static_cast<unsigned short>(myPortRef), myBChannel, myIpInfo.peerIpAddress, myIpInfo.peerUdpPort,
        myIpInfo.localIpAddress, myIpInfo.localUdpPort, crypto.c_str());
    aceNote((note + (sent ? " succeed" : " failed")).c_str());
}

bool CrAceIPMediaProxyC::connectIpMedia(CrConErrorC& result, RaloStateEnu state)
{
    if (myConnected) {
        aceNote(" Reconnect IP Media Proxy start");
        traceIpMediaInfo(state);
        return true;
    }
    aceNote(" Connect IP Media Proxy start");
    if (myIpInfo.codecType == 0 || myIpInfo.frameLength == 0) {
        aceError(" Could not connect the Media Proxy: Codec and/or frame length unspecified");
        result.setError(codecUnspecified);
        return false;
    }
    const unsigned direction = myIpInfo.mediaDirection;
    if (direction == ArMedDirectionInactive) {
        aceNote(" RTP not connected, local UDP port is undefined");
        return true;
    }
    if (myIpInfo.peerIpAddress == 0 || myIpInfo.peerUdpPort == 0 || myIpInfo.localUdpPort == 0) {
        aceNote(" Connect IP ignored. Undefined IP details");
        return true;
    }
    // The peer's direction: what it sends this endpoint receives.
    if (direction == ArMedDirectionUndef || direction == ArMedDirectionSendOnly ||
        direction == ArMedDirectionSendReceive)
        sendIpOpen(RaloOpenIpRx, "RaloOpenIpRx", myIpInfo.rxCrypto());
    if (direction == ArMedDirectionUndef || direction == ArMedDirectionReceiveOnly ||
        direction == ArMedDirectionSendReceive)
        sendIpOpen(RaloOpenIpTx, "RaloOpenIpTx", myIpInfo.txCrypto());
    aceNote(" Connect Media Proxy successful");
    myConnected = true;
    traceIpMediaInfo(state);
    return true;
}

void CrAceIPMediaProxyC::sendIpClose(RaloMinorEnu minor, char const* name, char const* succeeded) const
{
    const std::string note = std::string(" send IP close ") + name + " to ralo";
    aceNote(note.c_str());
    const bool sent = RaloAsynchFacadeC::sendIpCloseOneWay(minor, static_cast<unsigned short>(myPortRef), myBChannel);
    aceNote((note + " " + (sent ? succeeded : "failed")).c_str());
}

bool CrAceIPMediaProxyC::disconnectIpMedia()
{
    aceRecord(recordDisconnect);
    aceNote(" Disconnect Media Proxy");
    traceIpMediaInfo(NoWay);
    sendIpClose(RaloCloseIpRx, "RX", "succed");
    sendIpClose(RaloCloseIpTx, "TX", "suceed");
    myConnected = false;
    return true;
}
