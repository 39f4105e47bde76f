#pragma once
// What an endpoint needs from the switching side above it: the calls on the
// connection path that holds one of its sides, and the H2M and H8M slot
// administrators. The switching core installs them; until then every call
// answers false or an undefined slot and changes nothing.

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
};

void crace__installHooks(CrAceHooksS const& hooks);
CrAceHooksS const& crace__hooks();
