#include "CrAceHooks.h"

#include "CrConTimeSlotC.h"

namespace {

bool noPath(CrConConnPathC*, CrAceC*) { return false; }
bool noPathSlot(CrConConnPathC*, CrAceC*, CrConTimeSlotC&) { return false; }
bool noH2mAny(unsigned char&, unsigned char&) { return false; }
bool noH2mOnHw(unsigned char, unsigned char&) { return false; }
void noH2mFree(unsigned char, unsigned char) {}
void noDectSynchSlots(unsigned char& h2mSlot, unsigned char& logicalSlot)
{
    h2mSlot = CrConTimeSlotC::OurTimeslotUndef;
    logicalSlot = CrConTimeSlotC::OurTimeslotUndef;
}
bool noH8mAllocate(CrConErrorC&, CrConTimeSlotC&) { return false; }
void noH8mFree(CrConTimeSlotC const&) {}
bool noDtmfStart(CrConConnPathC*, CrConErrorC&, CrConDtmfEnum&, crDspToneEnum, CrAceC*) { return false; }
bool noDtmfStop(CrConConnPathC*, CrConErrorC&, CrConDtmfEnum&, CrAceC*) { return false; }
bool noPeerH2MSlot(CrConConnPathC*, CrAceC*, unsigned char&, unsigned char&) { return false; }
bool noWavePlayer(SmPortReferenceC const&, unsigned short, char const*, ArMedCodecType const&, unsigned char, bool,
                  bool, unsigned short, unsigned int)
{
    return false;
}

CrAceHooksS installedAceHooks{noPath,    noPath,    noPath,           noPath,        noPathSlot, noH2mAny,
                      noH2mOnHw, noH2mFree, noDectSynchSlots, noH8mAllocate, noH8mFree, noDtmfStart,
                      noDtmfStop, noPeerH2MSlot, noWavePlayer};

}  // namespace

void crace__installHooks(CrAceHooksS const& hooks) { installedAceHooks = hooks; }
CrAceHooksS const& crace__hooks() { return installedAceHooks; }
