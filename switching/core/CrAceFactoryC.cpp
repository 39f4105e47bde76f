#include "CrAceFactoryC.h"

#include "CrAceAudioPlayerC.h"
#include "CrAceIPMediaProxyC.h"
#include "CrAceIPMediaSwitchC.h"
#include "CrAceIpPhoneC.h"
#include "CrAceIsdnC.h"
#include "CrAceVx3C.h"

#include <atomic>

namespace {

CrAceFactoryC noEndpoints;
std::atomic<CrAceFactoryC*> installed{&noEndpoints};

}  // namespace

CrAceIsdnC* CrAceFactoryC::createIsdn(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country)
{
    return new CrAceIsdnC(portRef, channel, country);
}

CrAceVx3C* CrAceFactoryC::createVx3(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country,
                                    bool dectSync, bool second)
{
    return new CrAceVx3C(portRef, channel, country, dectSync, second);
}

CrAceC* CrAceFactoryC::createIPMediaProxy(SmPortReferenceC const& portRef, unsigned channel)
{
    return new CrAceIPMediaProxyC(portRef, channel);
}

CrAceAudioPlayerC* CrAceFactoryC::createAudioPlayer(SmPortReferenceC const& portRef, unsigned channel)
{
    return new CrAceAudioPlayerC(portRef, channel);
}

CrAceIpPhoneC* CrAceFactoryC::createIpPhone(SmPortReferenceC const& portRef, unsigned channel,
                                            CrAceProtocolEnum protocol, SmCountryEnum country)
{
    return new CrAceIpPhoneC(portRef, channel, protocol, country);
}

CrAceIPMediaSwitchC* CrAceFactoryC::createIPMediaSwitch(SmPortReferenceC const& portRef, unsigned channel)
{
    return new CrAceIPMediaSwitchC(portRef, channel);
}

CrAceFactoryC& CrAceFactoryC::getInstance() { return *installed.load(); }

void CrAceFactoryC::install(CrAceFactoryC* factory) { installed = factory != nullptr ? factory : &noEndpoints; }
