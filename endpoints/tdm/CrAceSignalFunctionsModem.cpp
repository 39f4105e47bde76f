// The analog modem between the write and read slots; its failures name
// the port type of the analog modem.

#include "CrAceC.h"

#include "MyAceResourcesC.h"

#include "SmPortInterfaceTypeC.h"

bool CrAceC::modemFailed(CrConErrorC& result, CrConErrorC::SwitchingError error) const
{
    result.setError(error);
    result.setPortType(SmPortInterfaceTypeC(SmPortInterfaceTypeC::AnalogModem));
    return false;
}

bool CrAceC::startAnalogModem(CrConErrorC& result, bool mode)
{
    aceRecord(66);
    if (myResourcesP->connectAnalogModem(mode)) return true;
    aceError("Failed to start Analog Modem, Could not connect DSP resource");
    return modemFailed(result, CrConErrorC::FeatureStartFailed);
}

bool CrAceC::stopAnalogModem(CrConErrorC& result)
{
    aceRecord(67);
    return myResourcesP->disconnectAnalogModem() || modemFailed(result, CrConErrorC::FeatureStopFailed);
}

bool CrAceC::analogModemUpdateDisconnectV42(CrConErrorC& result)
{
    return myResourcesP->analogModemUpdateDisconnectV42() || modemFailed(result, CrConErrorC::FeatureDisconnectFailed);
}
