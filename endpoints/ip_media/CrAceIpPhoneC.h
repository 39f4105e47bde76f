#pragma once
// Endpoint of an IP phone or SIP party, with the RTP endpoint that carries its media.

#include "CrAceC.h"

class CrAceIpPhoneC : public CrAceC {
    using CrAceC::CrAceC;
public:
    virtual CrAceC* getRtpAce() const = 0;
    virtual bool hasRtpAce() const = 0;
    virtual SmPortReferenceC getRtpPortRef() const = 0;
    virtual unsigned getRtpBChannel() const = 0;
    // A given endpoint gets the phone as its peer.
    virtual void setRtpAce(CrAceC* rtpAce, SmPortReferenceC const& portRef, unsigned channel) = 0;
    virtual void setIpPhoneIpInfo(CrIPInformationC const& info) = 0;
    virtual bool rfc2833Supported() const = 0;
};
