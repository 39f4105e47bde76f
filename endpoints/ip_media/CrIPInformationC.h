#pragma once
// Media parameters of one IP endpoint. Travels as one 388-byte block inside
// the DSP requests, so its layout is fixed: top-level numbers in host order,
// the two embedded signal forms in network order.

#include "ArMedAuxiliary.h"
#include "ArMedDirectionEnu.h"
#include "ArMedT38ParameterS.h"
#include "CrT38DirectionEnu.h"

#include <string>

class CrIPInformationC {
public:
    static constexpr unsigned cryptoTextSize = 140;

    CrIPInformationC();

    // Compares what tells one media stream from another; the route status,
    // local address, update fields, T.38 settings and directions are left out.
    bool operator==(CrIPInformationC const& other) const;
    bool operator!=(CrIPInformationC const& other) const { return !(*this == other); }

    // The crypto texts as everything reads them: up to the zero, and cut at
    // 139 characters when the field holds none.
    std::string txCrypto() const { return boundedText(txCryptoText); }
    std::string rxCrypto() const { return boundedText(rxCryptoText); }
    static std::string boundedText(char const (&field)[cryptoTextSize]);

    bool routeStatusSuccess;
    unsigned int localIpAddress;
    unsigned short localUdpPort;
    unsigned int peerIpAddress;
    unsigned short peerUdpPort;
    unsigned int codecType;    // ArMedCodecType::Values
    unsigned int frameLength;  // ArMedFrameLength::Values
    ArMedAuxiliary::Raw auxiliary;
    unsigned int updateValue;
    unsigned short updatePortRefNr;
    unsigned int updateChannel;
    ArMedT38ParameterS t38Parameters;
    bool fopToneDetection;
    CrT38DirectionEnu t38Direction;
    ArMedDirectionEnu mediaDirection;
    char txCryptoText[cryptoTextSize];
    char rxCryptoText[cryptoTextSize];
};
