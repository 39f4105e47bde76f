#pragma once
// What an endpoint needs from the switching side above it: the calls on the
// connection path that holds one of its sides, and the H2M and H8M slot
// administrators. The switching core installs them; until then every call
// answers false or an undefined slot and changes nothing.

#include "CrAceEnums.h"

#include "ArMedCodecType.h"
#include "SmPortReferenceC.h"

class CrAceC;
class CrConConnPathC;
class CrConErrorC;
class CrConTimeSlotC;

struct CrAceHooksS {
    bool (*removeAceWriteAccess)(CrConConnPathC* path, CrAceC* ace);
    bool (*removeAceReadAccess)(CrConConnPathC* path, CrAceC* ace);
    bool (*restoreAceReadAccess)(CrConConnPathC* path, CrAceC* ace);
    bool (*restoreAceWriteAccess)(CrConConnPathC* path, CrAceC* ace);
    bool (*setRxTs)(CrConConnPathC* path, CrAceC* ace, CrConTimeSlotC& slot);

    // First free H2M slot, highway by highway.
    bool (*h2mAllocateAny)(unsigned char& highway, unsigned char& slot);
    bool (*h2mAllocateOnHw)(unsigned char highway, unsigned char& slot);
    void (*h2mFree)(unsigned char highway, unsigned char slot);
    // The slots of the DECT synchronisation port: H2M slot and logical slot.
    void (*dectSynchSlots)(unsigned char& h2mSlot, unsigned char& logicalSlot);

    bool (*h8mAllocate)(CrConErrorC& result, CrConTimeSlotC& slot);
    void (*h8mFree)(CrConTimeSlotC const& slot);

    // A DTMF sign into the connection through the path of the write side.
    bool (*startDtmfSign)(CrConConnPathC* path, CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone,
                          CrAceC* ace);
    bool (*stopDtmfSign)(CrConConnPathC* path, CrConErrorC& result, CrConDtmfEnum& outcome, CrAceC* ace);
    // The H2M slot of the endpoint at the path's other end.
    bool (*getPeerH2MHwTs)(CrConConnPathC* path, CrAceC* ace, unsigned char& highway, unsigned char& slot);
    // The wave player's start of a call recording (0x3C07).
    bool (*startCallRecording)(SmPortReferenceC const& portRef, unsigned short channel, char const* name,
                               ArMedCodecType const& codec, unsigned char minutesPerFile, bool overlap,
                               bool numberedNames, unsigned short firstNumber, unsigned int reference);
};

void crace__installHooks(CrAceHooksS const& hooks);
CrAceHooksS const& crace__hooks();
