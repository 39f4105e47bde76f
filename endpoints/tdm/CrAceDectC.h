#pragma once
// Endpoint of a DECT handset's channel.

#include "CrAceC.h"

class CrAceDectC : public CrAceC {
    using CrAceC::CrAceC;
public:
    // The mute step of the DECT mute timer.
    virtual void dectMute() = 0;
    virtual bool setBChannelInfo(CrBChanInfoEnum info, SmPortReferenceC const& portRef, unsigned short channel) = 0;
};
