#include "RaloCryptoC.h"

#include "ArMedCryptoEntry.h"
#include "Base64C.h"
#include "RaloEnvC.h"
#include "RaloXOsMemC.h"

#include <cstring>
#include <string>

namespace {

const std::uint16_t keyBytes = 16;
const std::uint16_t saltBytes = 14;
const std::uint16_t keyRoom = 32;
const std::uint16_t saltRoom = 16;

}  // namespace

static int decodeKey(unsigned entrySuite, const std::string& keyText, std::uint32_t* suite, std::uint8_t* key,
                     std::uint8_t* salt, std::uint16_t* keyLength, std::uint16_t* saltLength);

int RaloCryptoC::decodeSipCryptoAttribut(RaloCtrlIpOpenOneWayDataCipher* cipher) {
    if (cipher == nullptr) return 0;
    cipher->MasterKeyLength = keyRoom;
    cipher->SaltLength = saltRoom;
    if (decodeBase64CryptoKey(cipher->SecureString(), &cipher->RtpCipher, cipher->MasterKey, cipher->Salt,
                              &cipher->MasterKeyLength, &cipher->SaltLength) == 1) {
        return 1;
    }
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "RaloCryptoC::decodeSipCryptoAttribut() decodeBase64CryptoKey() failed");
    cipher->RtpCipher = RaloCtrlRTPCIPHER_NO_SECURITY;
    return 0;
}

int RaloCryptoC::decodeBase64CryptoKey(const char* text, std::uint32_t* suite, std::uint8_t* key, std::uint8_t* salt,
                                       std::uint16_t* keyLength, std::uint16_t* saltLength) {
    if (suite == nullptr || key == nullptr || salt == nullptr || keyLength == nullptr || saltLength == nullptr) return 0;
    if (*keyLength < keyBytes || *saltLength < saltBytes) return 0;
    ArMedCryptoEntry entry;
    if (text != nullptr) entry.decodeFromStr(text);
    std::string keyText = entry.getKey();
    const unsigned entrySuite = entry.getCryptoSuite();
    entry.erase();
    const int result = decodeKey(entrySuite, keyText, suite, key, salt, keyLength, saltLength);
    explicit_bzero(&keyText[0], keyText.size());
    return result;
}

static int decodeKey(unsigned entrySuite, const std::string& keyText, std::uint32_t* suite, std::uint8_t* key, std::uint8_t* salt,
              std::uint16_t* keyLength, std::uint16_t* saltLength) {
    if (entrySuite > RaloCtrlRTPCIPHER_AES_CM_128_HMAC_SHA1_32) return 0;
    *suite = entrySuite;
    if (entrySuite == RaloCtrlRTPCIPHER_NO_SECURITY) return 1;
    unsigned binaryLength = Base64C::getBinaryLength(keyText);
    if (binaryLength < keyBytes + saltBytes) return 0;
    auto* buffer = static_cast<std::uint8_t*>(
        RaloXOsMemC::FileLineMalloc(__FILE__, __LINE__, binaryLength, RaloXOsMemC::kindArray));
    const unsigned room = binaryLength;
    const bool decoded = Base64C::decode(keyText, buffer, binaryLength) && binaryLength >= keyBytes + saltBytes;
    if (decoded) {
        std::memcpy(key, buffer, keyBytes);
        std::memcpy(salt, buffer + keyBytes, saltBytes);
        *keyLength = keyBytes;
        *saltLength = saltBytes;
    }
    // Key material does not outlive its use in released memory.
    explicit_bzero(buffer, room);
    void* block = buffer;
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block);
    return decoded ? 1 : 0;
}
