#pragma once
// The one place where the switch manager gets its endpoints: a creation per
// endpoint class. The program's factory creates the classes it has; a
// creation it lacks gives null, and the switch manager refuses that port
// type as one without an endpoint.

#include "CrAceEnums.h"
#include "SmCountryEnum.h"
#include "SmPortReferenceC.h"

class CrAceC;
class CrAceAnalogC;
class CrAceAnalogModemC;
class CrAceAudioPlayerC;
class CrAceDectC;
class CrAceFskSenderC;
class CrAceHdlcC;
class CrAceIPMediaSwitchC;
class CrAceIpPhoneC;
class CrAceIsdnC;
class CrAceMusicC;
class CrAceVx3C;

class CrAceFactoryC {
public:
    virtual ~CrAceFactoryC() = default;

    // Every kind is made for real unless a factory says otherwise.
    virtual CrAceAnalogC* createAnalog(SmPortReferenceC const& portRef);
    virtual CrAceAnalogC* createAnalog(SmPortReferenceC const& portRef, SmCountryEnum country);
    virtual CrAceIsdnC* createIsdn(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country);
    virtual CrAceHdlcC* createHdlc(SmPortReferenceC const& portRef, unsigned channel);
    virtual CrAceMusicC* createMusic(SmPortReferenceC const& portRef, unsigned channel);
    virtual CrAceVx3C* createVx3(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country,
                                 bool dectSync, bool second);
    virtual CrAceDectC* createDect(SmPortReferenceC const& portRef, unsigned channel, SmCountryEnum country);
    virtual CrAceFskSenderC* createFskSender(SmPortReferenceC const& portRef, unsigned channel);
    virtual CrAceAnalogModemC* createAnalogModem(SmPortReferenceC const& portRef);
    virtual CrAceIpPhoneC* createIpPhone(SmPortReferenceC const& portRef, unsigned channel, CrAceProtocolEnum protocol,
                                         SmCountryEnum country);
    virtual CrAceIPMediaSwitchC* createIPMediaSwitch(SmPortReferenceC const& portRef, unsigned channel);
    // Made for real; its fakes are no media-proxy endpoints, so the kind is the base's.
    virtual CrAceC* createIPMediaProxy(SmPortReferenceC const& portRef, unsigned channel);
    virtual CrAceAudioPlayerC* createAudioPlayer(SmPortReferenceC const& portRef, unsigned channel);

    static CrAceFactoryC& getInstance();
    // Set once, before the switching process starts; the factory is kept.
    static void install(CrAceFactoryC* factory);
};
