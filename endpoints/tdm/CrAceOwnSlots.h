#pragma once
// The H8M slots an endpoint takes for its own functions: taken from the
// node's H8M administrator, and given back undefined, so that no later
// release frees a slot another holder has taken since.

class CrConErrorC;
class CrConTimeSlotC;

// False (with the administrator's switching error) when none is free.
bool crace__takeOwnSlot(CrConErrorC& result, CrConTimeSlotC& slot);
// An undefined slot is left alone.
void crace__returnOwnSlot(CrConTimeSlotC& slot);
