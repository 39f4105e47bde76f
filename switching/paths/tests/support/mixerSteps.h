#pragma once
// What the mixer tests share, whichever DSP manager serves them: a mixer's
// positions (position i reads 2/(10+i) and writes 2/(20+i)), the mixer
// paths the factory gives, the system manager's warn-tone setting and the
// tracing the mixers' records need.

#include "support/oselLayerProcess.h"

#include "CrAcmC.h"
#include "CrConConnPathC.h"

#include <memory>

CrConChannelEndC mixersteps__end(unsigned connId, unsigned party);
bool mixersteps__join(CrAcmC& acm, unsigned connId, unsigned char party, CrAceC* ace = nullptr);
// removeParty, then resetAccess of the position; both must succeed.
bool mixersteps__leave(CrAcmC& acm, unsigned connId, unsigned char party);
// The factory's path to the position, allocated.
std::unique_ptr<CrConConnPathC> mixersteps__path(unsigned connId, CrAcmC& acm, unsigned char party, CrAceC* ace);
// "smSysServerProc" answering the warn-tone setting with the full cadence.
std::unique_ptr<OselRecordingPeerC> mixersteps__warnToneDatabase();
// The slot the tone bank plays as the tone's first phase.
CrConTimeSlotC mixersteps__toneSlot(CrToneEnum tone);
// The country's built-in cadences, switch-object and connection tracing.
void mixersteps__trace(bool on);
