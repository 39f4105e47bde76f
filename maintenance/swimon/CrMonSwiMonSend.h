#pragma once
// Inside the trace writer: a zeroed, time-stamped record, and its send to
// the switch monitor (freed when the monitor cannot be reached).

#include "OsLnhDeviceSynchFacadeC.h"

void* swimon__newRecord(unsigned sigNo, unsigned size);
void swimon__send(void* record);
