#include "CrAceAnalogHooks.h"

namespace {

unsigned noAttenuation() { return 0; }
bool notSatellite() { return false; }

CrAceAnalogHooksS installed{noAttenuation, notSatellite};

}  // namespace

void crace__installAnalogHooks(CrAceAnalogHooksS const& hooks) { installed = hooks; }
CrAceAnalogHooksS const& crace__analogHooks() { return installed; }
