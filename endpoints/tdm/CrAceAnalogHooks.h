#pragma once
// What an analog line needs from the switching core: the attenuation of
// the DTMF digits it sends and whether this node is a satellite. Until the
// switching core installs them: attenuation 0, not a satellite.

struct CrAceAnalogHooksS {
    unsigned (*toneGenAttenuation)();
    bool (*localNodeIsSatellite)();
};

void crace__installAnalogHooks(CrAceAnalogHooksS const& hooks);
CrAceAnalogHooksS const& crace__analogHooks();
