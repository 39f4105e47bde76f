#pragma once
// Current local date and time for the runtime library. The OS facade sits
// above the runtime and installs its getDateTime here at start-up; until
// then the platform's local clock serves.

#include "SysDateTimeRec.h"

using ArLibGetDateTimeFn = void (*)(SysDateTimeRec* now);

// Null restores the default.
void arLibSetGetDateTimeHook(ArLibGetDateTimeFn hook);

void arLibGetDateTime(SysDateTimeRec* now);
