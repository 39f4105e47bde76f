#pragma once
// What the mixing, DECT and simple-connect kinds share: a time slot as a
// command word and in trace lines, the DSP's virtual slots they borrow, and
// the simple connect a caller may give them as partner.

#include "CrConTimeSlotC.h"

class CrDspResourceC;
class CrDspResourceIdC;

// Slot + highway x 128.
unsigned short crDspSlotBase(CrConTimeSlotC const& slot);
// The same + 0x2000.
unsigned short crDspByteWord(CrConTimeSlotC const& slot);
// + 0x2000 unless on the DSP's own highways 4 and 5.
unsigned short crDspExternalByteWord(CrConTimeSlotC const& slot);
// " ", "L", "H", "B" for transmission modes 0 to 3.
char const* crDspModeSuffix(CrConTimeSlotC const& slot);
// Highway 0 slot 3: silence of the tone bank.
CrConTimeSlotC crDspSilenceSlot();

// Takes the lowest free virtual slot of the resource's DSP into slot
// (highway 5), unless slot holds one already; false when none is free.
bool crDspTakeVirtualSlot(CrDspResourceC const& resource, CrConTimeSlotC& slot);
// Gives a held virtual slot back; slot becomes undefined.
void crDspGiveVirtualSlot(CrDspResourceC const& resource, CrConTimeSlotC& slot);

// The partner behind an id, null when the id holds none.
CrDspResourceC* crDspPartner(CrDspResourceIdC const& id);
// Connects a partner simple connect from one slot to another, attenuation 0.
bool crDspConnectPartner(CrDspResourceIdC const& partner, CrConTimeSlotC const& from, CrConTimeSlotC const& to);

// "ResId %3d, O/I H8M h.sss<m>/H8M h.sss<m>".
void crDspTraceOutIn(unsigned id, CrConTimeSlotC const& out, CrConTimeSlotC const& in);
// A trace line of an id and one slot ("... H8M %01ld.%03ld%s").
void crDspTraceSlot(char const* format, unsigned id, CrConTimeSlotC const& slot);
