#pragma once
// Reading the IP details of an endpoint for its traces: the crypto entries
// decoded from their bounded text fields, and the lengths of their keys as
// text, since no key may ever be traced.

#include "ArMedCryptoEntry.h"
#include "CrIPInformationC.h"

#include <string>

struct CrIpMediaCryptoS {
    ArMedCryptoEntry tx;
    ArMedCryptoEntry rx;
    bool txDecoded = false;
    bool rxDecoded = false;

    explicit CrIpMediaCryptoS(CrIPInformationC const& details);
    // The send entry's suite; 0 when its text is empty or no attribute.
    unsigned txSuite() const { return txDecoded ? static_cast<unsigned>(tx.getCryptoSuite()) : 0u; }
    std::string txKeyLength() const;
    std::string rxKeyLength() const;
};

// The dotted form of a host-order IPv4 address.
std::string cripmedia__dotted(unsigned address);
