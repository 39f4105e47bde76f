#include "CrIPInformationC.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

static_assert(sizeof(CrIPInformationC) == 388 && std::is_trivially_copyable<CrIPInformationC>::value,
              "the block the DSP requests copy whole");
static_assert(offsetof(CrIPInformationC, localIpAddress) == 4 && offsetof(CrIPInformationC, localUdpPort) == 8 &&
                  offsetof(CrIPInformationC, peerIpAddress) == 12 &&
                  offsetof(CrIPInformationC, peerUdpPort) == 16 && offsetof(CrIPInformationC, codecType) == 20 &&
                  offsetof(CrIPInformationC, frameLength) == 24 && offsetof(CrIPInformationC, auxiliary) == 28 &&
                  offsetof(CrIPInformationC, updateValue) == 60 &&
                  offsetof(CrIPInformationC, updatePortRefNr) == 64 &&
                  offsetof(CrIPInformationC, updateChannel) == 68 &&
                  offsetof(CrIPInformationC, t38Parameters) == 72 &&
                  offsetof(CrIPInformationC, fopToneDetection) == 96 &&
                  offsetof(CrIPInformationC, t38Direction) == 100 &&
                  offsetof(CrIPInformationC, mediaDirection) == 104 &&
                  offsetof(CrIPInformationC, txCryptoText) == 108 &&
                  offsetof(CrIPInformationC, rxCryptoText) == 248,
              "layout of the IP media block");

// Padding and text tails are cleared too, so a copied block never carries
// stale memory to the DSP driver.
CrIPInformationC::CrIPInformationC()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    auxiliary = ArMedAuxiliary::Raw();
    t38Parameters = ArMedT38ParameterS();
    t38Direction = CrT38DirectionUndef;
    mediaDirection = ArMedDirectionUndef;
}

namespace {

ArMedAuxiliary decoded(ArMedAuxiliary::Raw const& raw)
{
    ArMedAuxiliary value;
    value.fromRawFormat(raw);
    return value;
}

}  // namespace

// A block from a signal may lack the zero: the field's end bounds the text.
std::string CrIPInformationC::boundedText(char const (&field)[cryptoTextSize])
{
    return std::string(field, strnlen(field, cryptoTextSize - 1));
}

bool CrIPInformationC::operator==(CrIPInformationC const& other) const
{
    return localUdpPort == other.localUdpPort && peerIpAddress == other.peerIpAddress &&
           peerUdpPort == other.peerUdpPort && codecType == other.codecType && frameLength == other.frameLength &&
           decoded(auxiliary) == decoded(other.auxiliary) && txCrypto() == other.txCrypto() &&
           rxCrypto() == other.rxCrypto();
}
