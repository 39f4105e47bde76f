#pragma once
// What the DECT port drivers need of the switching side above them: the H2M
// slots that a base-station port's channels share. Until the switching core
// installs them, no slot is shared and freeing does nothing.

#include "SmPortReferenceC.h"

struct CrAceDectHooksS {
    // highway 255 on entry: any highway.
    bool (*allocateDectTs)(SmPortReferenceC const& port, unsigned short channel, unsigned char& highway,
                           unsigned char& slot);
    void (*freeDectTs)(SmPortReferenceC const& port, unsigned short channel);
};

void crace__installDectHooks(CrAceDectHooksS const& hooks);
CrAceDectHooksS const& crace__dectHooks();
