#pragma once
// The ten trace levels of the switch monitor and the writers they switch:
// levels 0 to 8 each switch the tracing of one part of brol or of a driver,
// level 9 sends the lines to the trace files.

enum CrMonTraceLevelEnu : unsigned {
    CrMonLevelSwiMgr = 0,
    CrMonLevelConMgr = 1,
    CrMonLevelConns = 2,
    CrMonLevelAce = 3,
    CrMonLevelSwitchingDevice = 4,
    CrMonLevelDsp = 5,
    CrMonLevelQuova = 6,
    CrMonLevelTimeSlots = 7,
    CrMonLevelDspData = 8,
    CrMonLevelTraceToFile = 9,
    CrMonLevelCount = 10,
};

// Switches the writer of a level (none for level 9).
void crmon__switchWriter(unsigned level, bool on);
