#include "CrAceOwnSlots.h"

#include "CrAceHooks.h"

#include "CrConErrorC.h"
#include "CrConTimeSlotC.h"

bool crace__takeOwnSlot(CrConErrorC& result, CrConTimeSlotC& slot) { return crace__hooks().h8mAllocate(result, slot); }

void crace__returnOwnSlot(CrConTimeSlotC& slot)
{
    if (!slot.isDefined()) return;
    crace__hooks().h8mFree(slot);
    slot.setUndefined();
}
