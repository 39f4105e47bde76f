#include "CrIpMediaDetails.h"

#include <cstring>

namespace {

bool decode(ArMedCryptoEntry& entry, char const (&field)[CrIPInformationC::cryptoTextSize])
{
    const std::string text(field, strnlen(field, sizeof field));
    return !text.empty() && entry.decodeFromStr(text.c_str());
}

std::string keyLength(ArMedCryptoEntry const& entry, bool decoded)
{
    return std::to_string(decoded ? strlen(entry.getKey()) : 0);
}

}  // namespace

CrIpMediaCryptoS::CrIpMediaCryptoS(CrIPInformationC const& details)
    : txDecoded(decode(tx, details.txCryptoText)), rxDecoded(decode(rx, details.rxCryptoText))
{
}

std::string CrIpMediaCryptoS::txKeyLength() const { return keyLength(tx, txDecoded); }
std::string CrIpMediaCryptoS::rxKeyLength() const { return keyLength(rx, rxDecoded); }

std::string cripmedia__dotted(unsigned address)
{
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 255) + "." +
           std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}
