#include "CrAceVx3C.h"

CrAceVx3C::CrAceVx3C(SmPortReferenceC const& port, unsigned channel, SmCountryEnum const& country, bool dectSync,
                     bool dectSync2)
    : CrAceC(CrAceVx3, port, channel, dectSync, dectSync2)
{
    if (static_cast<unsigned char>(country) != SmCountryEnum::Undef)
        setCountry(ArVntCountryEnu(static_cast<unsigned char>(country)));
}

CrAceVx3C::~CrAceVx3C() = default;

bool CrAceVx3C::connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    if (CrAceC::connectTone(result, slot, crDspAttenuationEnum(0))) return true;
    result.setTermType(CrConErrorC::TerminalTypeEnum(2));
    return false;
}

bool CrAceVx3C::disconnectTone(CrConErrorC& result)
{
    if (CrAceC::disconnectTone(result)) return true;
    result.setTermType(CrConErrorC::TerminalTypeEnum(2));
    return false;
}

int CrAceVx3C::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = myH2MHw;
    slot = myH2MTs;
    return 1;
}
