#pragma once
// The built-in cadences and the localisation keys of the rows.

#include "CrToneC.h"

// The built-in cadence of a row.
CrToneC::RowS crtone__builtInRow(unsigned row);
// The localisation key of a row; null for the rows that have none.
char const* crtone__key(unsigned row);
// The slot of the tone bank that a cadence names.
CrConTimeSlotC crtone__slot(unsigned char slot);
