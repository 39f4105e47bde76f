#pragma once
// T.38 session parameters in the order of the T.38 SDP attributes, as the
// signals carry them (24 bytes).

#include "SignalT.h"

enum ArMedT38FaxRateManagementEnu : unsigned int {
    ArMedT38LocalTcf = 0,
    ArMedT38TransferredTcf = 1,
};

enum ArMedT38FaxUdpECEnu : unsigned int {
    ArMedT38UdpECNone = 0,
    ArMedT38UdpFec = 1,
    ArMedT38UdpRedundancy = 2,
};

struct ArMedT38ParameterS {
    ArMedT38ParameterS();

    SignalT<unsigned short> t38FaxVersion;
    SignalT<unsigned short> t38MaxBitRate;
    SignalT<bool> t38FaxFillBitRemoval;
    SignalT<bool> t38FaxTranscodingMMR;
    SignalT<bool> t38FaxTranscodingJBIG;
    unsigned char unused;
    SignalT<ArMedT38FaxRateManagementEnu> t38FaxRateManagement;
    SignalT<long long> t38FaxMaxBuffer;
    SignalT<long long> t38FaxMaxDatagram;
    SignalT<ArMedT38FaxUdpECEnu> t38FaxUdpEC;
};

inline ArMedT38ParameterS::ArMedT38ParameterS()
    : t38FaxVersion(0),
      t38MaxBitRate(14400),
      t38FaxFillBitRemoval(false),
      t38FaxTranscodingMMR(false),
      t38FaxTranscodingJBIG(false),
      unused(0),
      t38FaxRateManagement(ArMedT38TransferredTcf),
      t38FaxMaxBuffer(200),
      t38FaxMaxDatagram(200),
      t38FaxUdpEC(ArMedT38UdpRedundancy)
{
}
