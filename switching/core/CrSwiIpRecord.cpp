#include "CrSwiIpRecord.h"

#include "CrSwiRouteQuery.h"

#include <cstring>

static_assert(CrIPInformationC::cryptoTextSize == routeCryptoTextSize, "one size of crypto text");

void crswi__fillIpRecord(SwitchObjectIPRec& record, CrIPInformationC const& info)
{
    static_assert(sizeof record.auxiliary == sizeof info.auxiliary, "auxiliary settings travel raw");
    static_assert(sizeof record.t38Parameters == sizeof info.t38Parameters, "T.38 parameters travel raw");
    record.localUdpPort = info.localUdpPort;
    record.peerIpAddress = info.peerIpAddress;
    record.peerUdpPort = info.peerUdpPort;
    record.codecType = info.codecType;
    record.frameLength = info.frameLength;
    std::memcpy(record.auxiliary, &info.auxiliary, sizeof record.auxiliary);
    std::memcpy(record.t38Parameters, &info.t38Parameters, sizeof record.t38Parameters);
    record.t38Direction = info.t38Direction;
    record.routeStatusSuccess = info.routeStatusSuccess;
    record.fopToneDetection = info.fopToneDetection;
    crswi__copyRouteText(record.localCryptoText, info.txCryptoText);
    crswi__copyRouteText(record.peerCryptoText, info.rxCryptoText);
}

CrIPInformationC crswi__readIpRecord(SwitchObjectIPRec const& record)
{
    CrIPInformationC info;
    info.localUdpPort = record.localUdpPort;
    info.peerIpAddress = record.peerIpAddress;
    info.peerUdpPort = record.peerUdpPort;
    info.codecType = record.codecType;
    info.frameLength = record.frameLength;
    std::memcpy(&info.auxiliary, record.auxiliary, sizeof record.auxiliary);
    std::memcpy(&info.t38Parameters, record.t38Parameters, sizeof record.t38Parameters);
    info.t38Direction = record.t38Direction;
    info.routeStatusSuccess = record.routeStatusSuccess;
    info.fopToneDetection = record.fopToneDetection;
    crswi__copyRouteText(info.txCryptoText, record.localCryptoText);
    crswi__copyRouteText(info.rxCryptoText, record.peerCryptoText);
    return info;
}
