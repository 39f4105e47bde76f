// The switching requests for in-band functions that only some endpoint
// kinds serve: the base refuses them.

#include "CrAceC.h"

#include "CrAcsTrace.h"

namespace {

const unsigned short notForThisPortType = 20324;

}  // namespace

bool CrAceC::refuseSignalFunction(char const* text, unsigned third) const
{
    aceError(text);
    cracs__report('E', notForThisPortType, static_cast<unsigned short>(myPortRef), myBChannel, third);
    return false;
}

bool CrAceC::allocFskDemodulator(CrConErrorC&, SwitchFskDemodulatorRec*)
{
    return refuseSignalFunction(" Fsk demodulator not available for this port type", 0);
}

bool CrAceC::allocFskModulator(CrConErrorC&, SwitchFskModulatorRec*)
{
    return refuseSignalFunction(" Fsk modulator not available for this port type", 0);
}

bool CrAceC::dualToneAlertSigStartJob(CrConErrorC&, SwitchDualToneAlertSigRec*)
{
    return refuseSignalFunction("Dualtone alert sig gen not available for this port type", 0);
}

bool CrAceC::allocCongestionToneDetector(CrConErrorC&, SwitchCongestionToneDetRec*)
{
    return refuseSignalFunction("Congestion tone detector not available for this port type", 0);
}

bool CrAceC::allocDualToneReceiver(CrConErrorC&, SwitchDualToneReceiverRec*)
{
    return refuseSignalFunction("Dual tone receiver not available for this port type", 1);
}

bool CrAceC::startMfTone(CrConErrorC&, SwitchStartMfToneRec*)
{
    aceError(" Start MF Tone not supported!");
    return false;
}

bool CrAceC::stopMfTone(CrConErrorC&)
{
    aceError(" Stop MF Tone not supported!");
    return false;
}

bool CrAceC::startMfReceiver(CrConErrorC&, SwitchStartMfToneReceiverRec*)
{
    aceError(" Start MF Tone Receiver not supported!");
    return false;
}

bool CrAceC::stopMfReceiver(CrConErrorC&)
{
    aceError(" Stop MF Tone Receiver not supported!");
    return false;
}
