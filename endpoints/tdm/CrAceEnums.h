#pragma once
// Values the endpoints take in their switching calls.

#include "CrDspToneEnums.h"

enum CrConDtmfEnum : unsigned { CrConDtmfDone = 3 };
enum CrBChanInfoEnum : unsigned {};
enum CrAnalogInfoEnum : unsigned {};
enum CrAceProtocolEnum : unsigned { CrAceProtocol1 = 1, CrAceProtocol2 = 2 };

// The endpoint kinds; 4105 and 4108 have no class.
enum CrAceDerivedClassEnu : unsigned {
    CrAceVx3 = 4097,
    CrAceAnalog = 4098,
    CrAceAnalogModem = 4099,
    CrAceAudioPlayerVX3 = 4100,
    CrAceDect = 4101,
    CrAceFskSender = 4102,
    CrAceHdlc = 4103,
    CrAceIpMediaSwitch = 4104,
    CrAceIpMsp = 4105,
    CrAceIpPhone = 4106,
    CrAceIsdn = 4107,
    CrAcePelk = 4108,
    CrAceMusic = 4109,
    CrAceIpMediaProxy = 4110,
};
