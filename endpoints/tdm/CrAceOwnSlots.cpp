#include "CrAceOwnSlots.h"

#include "CrConErrorC.h"
#include "CrConH8mTimeSlotAdminC.h"

bool crace__takeOwnSlot(CrConErrorC& result, CrConTimeSlotC& slot)
{
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    if (admin != nullptr) return admin->allocate(result, slot);
    result.setError(CrConErrorC::NoPcmTimeslots);
    return false;
}

void crace__returnOwnSlot(CrConTimeSlotC& slot)
{
    if (!slot.isDefined()) return;
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    if (admin != nullptr) admin->free(slot);
    slot.setUndefined();
}
