// The SDES crypto text of an open command from outside: decoded into the
// cipher record behind which it travels, and through the key decode alone.
#include "RaloCryptoC.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    // The record as the open command carries it: the zero-ended text right
    // behind the fixed part.
    std::vector<unsigned char> record(sizeof(RaloCtrlIpOpenOneWayDataCipher) + size + 1, 0);
    auto* cipher = reinterpret_cast<RaloCtrlIpOpenOneWayDataCipher*>(record.data());
    if (size != 0) std::memcpy(cipher->SecureString(), data, size);
    cipher->SecureStringLen = static_cast<std::uint32_t>(size);
    RaloCryptoC::decodeSipCryptoAttribut(cipher);

    std::uint32_t suite = 0;
    std::uint8_t key[16];
    std::uint8_t salt[14];
    std::uint16_t keyLength = sizeof key;
    std::uint16_t saltLength = sizeof salt;
    RaloCryptoC::decodeBase64CryptoKey(cipher->SecureString(), &suite, key, salt, &keyLength, &saltLength);
    return 0;
}
