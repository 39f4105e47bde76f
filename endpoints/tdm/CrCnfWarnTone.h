#pragma once
// The exchange-wide warn-tone setting of the conference, intrusion and
// call-waiting tones, kept by the system database.

#include "CrConfToneC.h"

// The first-start notice, once at the switching process's start-up.
void crCnfFirstStartWarnTone();
bool crCnfSetWarnTone(CrConfToneC tone);
// The setting, or off when the database does not answer within 1000 ms.
CrConfToneC crCnfGetWarnTone();
