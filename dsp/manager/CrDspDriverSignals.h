#pragma once
// The client's signals to the DSP driver of a resource's DSP, addressed by
// what the resource id tells of the resource.

#include "CrDspResourceIdC.h"
#include "DspDriverClientRecords.h"

// A cleared signal to the driver with the device handle and, for the
// records that carry it at offset 24, the channel; null when none could be
// had.
DspDriverChannelRec* crDspDriverSignal(CrDspResourceIdC const& id, unsigned sigNo, unsigned size);
// Sends it to the driver process of the resource's DSP.
void crDspSendToDriver(void* sig, unsigned driver);
// A stop of the channel (0x470F, 0x4733, 0x4736) to its driver.
void crDspStopAtDriver(CrDspResourceIdC const& id, unsigned sigNo, unsigned size);
// Drops what came too late of a signal a wait gave up on.
void crDspDropStale(unsigned sigNo);
