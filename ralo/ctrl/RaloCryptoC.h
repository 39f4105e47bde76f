#pragma once
// Turns the SDES crypto attribute of an open-one-way command into the
// cipher record: suite, 16-byte master key, 14-byte master salt.

#include "RaloCtrlCmdS.h"
#include "RaloObjIdC.h"

class RaloCryptoC : public RaloObjIdC {
public:
    // Decodes the text behind the record; 1, or 0 (suite 0, error trace).
    static int decodeSipCryptoAttribut(RaloCtrlIpOpenOneWayDataCipher* cipher);
    // keyLength and saltLength: room on entry, bytes written on success.
    static int decodeBase64CryptoKey(const char* text, std::uint32_t* suite, std::uint8_t* key, std::uint8_t* salt,
                                     std::uint16_t* keyLength, std::uint16_t* saltLength);
};
