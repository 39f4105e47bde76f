// Decoding the SDES crypto attribute into the cipher record.

#include "Base64C.h"
#include "RaloCryptoC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace ralocrypto_test {

// Cipher record with the attribute text behind it, as in a parameter record.
struct CipherWithText {
    RaloCtrlIpOpenOneWayDataCipher cipher;
    char text[200];
};

std::string keyText() {
    unsigned char bytes[30];
    for (unsigned index = 0; index < sizeof bytes; ++index) bytes[index] = static_cast<unsigned char>(index + 1);
    std::string text;
    Base64C::encode(bytes, sizeof bytes, text);
    return text;
}

CipherWithText withText(const std::string& text) {
    CipherWithText record;
    std::memset(&record, 0, sizeof record);
    std::snprintf(record.text, sizeof record.text, "%s", text.c_str());
    record.cipher.SecureStringLen = static_cast<std::uint32_t>(text.size());
    record.cipher.RtpCipher = 7;
    return record;
}

TEST(RaloCrypto, SuitesKeyAndSalt) {
    struct Case {
        std::string text;
        int result;
        std::uint32_t suite;
    };
    const Case cases[] = {
        {"crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + keyText(), 1, RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_80},
        {"crypto:2 AES_CM_128_HMAC_SHA1_32 inline:" + keyText() + "|2^20", 1, RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_32},
        {"crypto:1 F8_128_HMAC_SHA1_32 inline:" + keyText(), 0, RaloCtrlRTPCIPHER_NO_SECURITY},
        {"no attribute at all", 1, RaloCtrlRTPCIPHER_NO_SECURITY},
    };
    for (const Case& c : cases) {
        CipherWithText record = withText(c.text);
        EXPECT_EQ(c.result, RaloCryptoC::decodeSipCryptoAttribut(&record.cipher)) << c.text;
        EXPECT_EQ(c.suite, record.cipher.RtpCipher) << c.text;
        if (c.suite == RaloCtrlRTPCIPHER_NO_SECURITY) continue;
        EXPECT_EQ(16, record.cipher.MasterKeyLength);
        EXPECT_EQ(14, record.cipher.SaltLength);
        for (unsigned index = 0; index < 16; ++index) EXPECT_EQ(index + 1, record.cipher.MasterKey[index]);
        for (unsigned index = 0; index < 14; ++index) EXPECT_EQ(index + 17, record.cipher.Salt[index]);
    }
}

TEST(RaloCrypto, TooLittleRoomIsRefused) {
    std::uint32_t suite = 9;
    std::uint8_t key[32];
    std::uint8_t salt[16];
    std::uint16_t keyLength = 15;
    std::uint16_t saltLength = 16;
    const std::string text = "crypto:1 AES_CM_128_HMAC_SHA1_80 inline:" + keyText();
    EXPECT_EQ(0, RaloCryptoC::decodeBase64CryptoKey(text.c_str(), &suite, key, salt, &keyLength, &saltLength));
    keyLength = 16;
    saltLength = 13;
    EXPECT_EQ(0, RaloCryptoC::decodeBase64CryptoKey(text.c_str(), &suite, key, salt, &keyLength, &saltLength));
    saltLength = 14;
    EXPECT_EQ(0, RaloCryptoC::decodeBase64CryptoKey(text.c_str(), &suite, nullptr, salt, &keyLength, &saltLength));
    EXPECT_EQ(9u, suite);
}

}  // namespace
