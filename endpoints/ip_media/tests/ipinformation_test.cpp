// The IP media block: its fresh bytes and which differences make two blocks
// describe another media stream.

#include "CrIPInformationC.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ipinformation_test {

struct Bytes {
    explicit Bytes(CrIPInformationC const& info) { std::memcpy(data, &info, sizeof data); }
    unsigned host32(size_t offset) const
    {
        unsigned value;
        std::memcpy(&value, data + offset, 4);
        return value;
    }
    unsigned short host16(size_t offset) const
    {
        unsigned short value;
        std::memcpy(&value, data + offset, 2);
        return value;
    }
    unsigned net32(size_t offset) const { return ntohl(host32(offset)); }
    unsigned short net16(size_t offset) const { return ntohs(host16(offset)); }
    unsigned char data[388];
};

TEST(CrIPInformation, AFreshRecordHasTheDefaults)
{
    CrIPInformationC const info;
    Bytes const b(info);

    EXPECT_EQ(b.data[0], 0);                   // route status
    EXPECT_EQ(b.host32(4), 0u);                // local address
    EXPECT_EQ(b.host16(8), 0);                 // local port
    EXPECT_EQ(b.host32(12), 0u);               // peer address
    EXPECT_EQ(b.host16(16), 0);                // peer port
    EXPECT_EQ(b.host32(20), 0u);               // codec
    EXPECT_EQ(b.host32(24), 0u);               // packet length
    // Auxiliary settings: nothing supported, no payload type, no RTCP.
    EXPECT_EQ(b.data[28 + 0], 0);
    EXPECT_EQ(b.net16(28 + 2), 0xFFFF);
    EXPECT_EQ(b.data[28 + 4], 0);
    EXPECT_EQ(b.data[28 + 14], 0);
    EXPECT_EQ(b.data[28 + 15], 0);
    EXPECT_EQ(b.data[28 + 16], 0);
    EXPECT_EQ(b.net32(28 + 20), unsigned(ArMedAuxiliary::RtcpNone));
    EXPECT_EQ(b.net32(28 + 24), 0u);
    EXPECT_EQ(b.net16(28 + 28), 0);
    EXPECT_EQ(b.net16(28 + 30), 0);
    EXPECT_EQ(b.host32(60), 0u);  // update value
    EXPECT_EQ(b.host16(64), 0);   // update port reference
    EXPECT_EQ(b.host32(68), 0u);  // update channel
    // T.38 parameters.
    EXPECT_EQ(b.net16(72 + 0), 0);
    EXPECT_EQ(b.net16(72 + 2), 14400);
    EXPECT_EQ(b.data[72 + 4], 0);
    EXPECT_EQ(b.data[72 + 5], 0);
    EXPECT_EQ(b.data[72 + 6], 0);
    EXPECT_EQ(b.net32(72 + 8), 1u);
    EXPECT_EQ(b.net32(72 + 12), 200u);
    EXPECT_EQ(b.net32(72 + 16), 200u);
    EXPECT_EQ(b.net32(72 + 20), 2u);
    EXPECT_EQ(b.data[96], 0);       // fax-tone detection
    EXPECT_EQ(b.host32(100), 2u);   // T.38 direction
    EXPECT_EQ(b.host32(104), 0u);   // media direction
    EXPECT_EQ(b.data[108], 0);      // send-direction crypto text
    EXPECT_EQ(b.data[248], 0);      // receive-direction crypto text
}

TEST(CrIPInformation, ACopyIsTheWholeBlock)
{
    CrIPInformationC info;
    info.routeStatusSuccess = true;
    info.localIpAddress = 0x0A000001;
    info.updateValue = 7;
    info.t38Parameters.t38MaxBitRate = 9600;
    info.mediaDirection = ArMedDirectionSendOnly;
    std::strcpy(info.rxCryptoText, "crypto:1 AES_CM_128_HMAC_SHA1_80 inline:x");
    CrIPInformationC copy;
    copy = info;
    EXPECT_EQ(std::memcmp(&copy, &info, sizeof info), 0);
}

struct Difference {
    char const* what;
    std::function<void(CrIPInformationC&)> change;
    bool equal;
};

TEST(CrIPInformation, ComparesTheStreamNotItsSurroundings)
{
    std::vector<Difference> const cases = {
        {"nothing", [](CrIPInformationC&) {}, true},
        {"route status", [](CrIPInformationC& i) { i.routeStatusSuccess = true; }, true},
        {"local address", [](CrIPInformationC& i) { i.localIpAddress = 0x7F000001; }, true},
        {"update value", [](CrIPInformationC& i) { i.updateValue = 5; }, true},
        {"update port reference", [](CrIPInformationC& i) { i.updatePortRefNr = 12; }, true},
        {"update channel", [](CrIPInformationC& i) { i.updateChannel = 3; }, true},
        {"T.38 parameters", [](CrIPInformationC& i) { i.t38Parameters.t38MaxBitRate = 9600; }, true},
        {"fax-tone detection", [](CrIPInformationC& i) { i.fopToneDetection = true; }, true},
        {"T.38 direction", [](CrIPInformationC& i) { i.t38Direction = CrT38DirectionSend; }, true},
        {"media direction", [](CrIPInformationC& i) { i.mediaDirection = ArMedDirectionInactive; }, true},
        // Without the supported flag the payload type and event list are not decoded.
        {"payload type of unsupported events",
         [](CrIPInformationC& i) {
             i.auxiliary.telEventPayloadType = 101;
             std::strcpy(i.auxiliary.telEventList, "0-15");
         },
         true},
        {"unused auxiliary bytes", [](CrIPInformationC& i) { i.auxiliary.unused2[1] = 9; }, true},
        {"crypto text after its end", [](CrIPInformationC& i) { i.txCryptoText[100] = 'x'; }, true},
        {"local port", [](CrIPInformationC& i) { i.localUdpPort = 4000; }, false},
        {"peer address", [](CrIPInformationC& i) { i.peerIpAddress = 0x0A000002; }, false},
        {"peer port", [](CrIPInformationC& i) { i.peerUdpPort = 5000; }, false},
        {"codec", [](CrIPInformationC& i) { i.codecType = 3; }, false},
        {"packet length", [](CrIPInformationC& i) { i.frameLength = 20; }, false},
        {"telephone events supported", [](CrIPInformationC& i) { i.auxiliary.telEventSupported = true; }, false},
        {"voice activity detection", [](CrIPInformationC& i) { i.auxiliary.voiceActivityDetection = true; }, false},
        {"comfort noise", [](CrIPInformationC& i) { i.auxiliary.comfortNoise = true; }, false},
        {"fax pass-through", [](CrIPInformationC& i) { i.auxiliary.faxModemPassthrough = true; }, false},
        {"RTCP handling", [](CrIPInformationC& i) { i.auxiliary.rtcpHandling = ArMedAuxiliary::RtcpXr; }, false},
        {"RTCP address", [](CrIPInformationC& i) { i.auxiliary.rtcpIpAddr = 0x0A000003; }, false},
        {"RTCP port", [](CrIPInformationC& i) { i.auxiliary.rtcpPort = 5001; }, false},
        {"RTCP interval", [](CrIPInformationC& i) { i.auxiliary.rtcpInterval = 5; }, false},
        {"send-direction crypto text", [](CrIPInformationC& i) { i.txCryptoText[0] = 'X'; }, false},
        {"one character of the receive-direction crypto text", [](CrIPInformationC& i) { i.rxCryptoText[7] = 'Y'; },
         false},
    };
    char const text[] = "crypto:1 AES_CM_128_HMAC_SHA1_80 inline:WVNfX19zZW1jdGwgKCkgewkyMjA7fQp9CnVubGVz";
    for (auto const& c : cases) {
        CrIPInformationC a;
        std::memcpy(a.txCryptoText, text, sizeof text);
        std::memcpy(a.rxCryptoText, text, sizeof text);
        CrIPInformationC b = a;
        c.change(b);
        EXPECT_EQ(a == b, c.equal) << c.what;
        EXPECT_EQ(b == a, c.equal) << c.what;
        EXPECT_EQ(a != b, !c.equal) << c.what;
    }
}

TEST(CrIPInformation, ATextWithoutItsNulIsReadOnlyToTheFieldsEnd)
{
    CrIPInformationC a;
    std::memset(a.txCryptoText, 'k', sizeof a.txCryptoText);
    CrIPInformationC b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.txCrypto(), std::string(139, 'k')) << "cut at 139 characters";
    // The last byte of a full field stands where the zero belongs.
    b.txCryptoText[sizeof b.txCryptoText - 1] = 'z';
    EXPECT_TRUE(a == b);
    b.txCryptoText[sizeof b.txCryptoText - 2] = 'z';
    EXPECT_FALSE(a == b);
    std::memset(b.rxCryptoText, 'k', sizeof b.rxCryptoText);
    EXPECT_EQ(b.rxCrypto().size(), 139u);
}

}  // namespace
