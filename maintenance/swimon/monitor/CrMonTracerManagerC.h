#pragma once
// The switch monitor's ten trace channels: channel 0 carries notes and
// errors, channels 1 to 9 the lines of trace levels 0 to 8; the list
// process switching a channel switches the level and its writer too.

#include "MaMonTracerManagerC.h"

class CrMonTracerManagerC : public MaMonTracerManagerC {
public:
    static const unsigned char channelCount = 10;

    CrMonTracerManagerC();

    void switchTracerOn(unsigned char channel) override;
    void switchTracerOff(unsigned char channel) override;

    static bool filterSwitchedOn(unsigned char channel);
};

// The program's one manager, made by the monitor process's prelude.
extern CrMonTracerManagerC* crMonTracerManager;
