#include "CrAceFactoryC.h"

#include "CrAceAudioPlayerC.h"
#include "CrAceAnalogC.h"
#include "CrAceAnalogModemC.h"
#include "CrAceFskSenderC.h"
#include "CrAceHdlcC.h"
#include "CrAceDectC.h"
#include "CrAceIPMediaProxyC.h"
#include "CrAceIPMediaSwitchC.h"
#include "CrAceIpPhoneC.h"
#include "CrAceIsdnC.h"
#include "CrAceMusicC.h"
#include "CrAceVx3C.h"

#include <atomic>

namespace {

CrAceFactoryC noEndpoints;
std::atomic<CrAceFactoryC*> installed{&noEndpoints};

}  // namespace

CrAceAnalogC* CrAceFactoryC::createAnalog(SmPortReferenceC const& portRef) { return new CrAceAnalogC(portRef); }

CrAceAnalogC* CrAceFactoryC::createAnalog(SmPortReferenceC const& portRef, SmCountryEnum country)
{
    return new CrAceAnalogC(portRef, country);
}

CrAceHdlcC* CrAceFactoryC::createHdlc(SmPortReferenceC const& portRef, unsigned channel)
{
    return new CrAceHdlcC(portRef, channel);
}

CrAceMusicC* CrAceFactoryC::createMusic(SmPortReferenceC const& portRef, unsigned channel)
{
    return new CrAceMusicC(portRef, channel);
}

CrAceFskSenderC* CrAceFactoryC::createFskSender(SmPortReferenceC const& portRef, unsigned channel)
{
    return new CrAceFskSenderC(portRef, channel);
}

CrAceAnalogModemC* CrAceFactoryC::createAnalogModem(SmPortReferenceC const& portRef)
{
    return new CrAceAnalogModemC(portRef);
}

CrAceIsdnC* CrAceFactoryC::createIsdn(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country)
{
    return new CrAceIsdnC(portRef, channel, country);
}

CrAceVx3C* CrAceFactoryC::createVx3(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country,
                                    bool dectSync, bool second)
{
    return new CrAceVx3C(portRef, channel, country, dectSync, second);
}

CrAceDectC* CrAceFactoryC::createDect(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country)
{
    return new CrAceDectC(portRef, channel, country);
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
