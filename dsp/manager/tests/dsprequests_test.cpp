// DSP interface requests from a thread of the program: the tone kinds
// allocated, connected and freed, first free across the DSPs, exhaustion,
// the actions without a handler, answers that need no DSP reply.

#include "support/dspManagerTest.h"

TEST_F(DspManagerTest, Explore)
{
    boot();
    for (const char* line : {"allocToneGen 0", "allocToneGen 1", "allocToneGen 2", "allocToneDet 3", "allocToneDet 4", "allocToneDet 5", "allocDialToneDet 6", "connectToneGen 0 0 5 16 0", "deallocResource 0", "action 9 7", "action 48 7"})
        printf("%s -> %s\n", line, client(line).c_str());
}
