#pragma once
// A test program's stand-in thread that hands every signal it gets to the
// test's own process "ctl", until the layer's shutdown.

#include "OsLibDeviceSynchFacadeC.h"

inline void oseltest__forwardToTest()
{
    const unsigned shutdownSig = 0x80000200;
    unsigned ctl = 0;
    for (;;) {
        SigRec* sig = OsLibDeviceSynchFacadeC::receiveAll();
        if (sig->sigNo == shutdownSig) {
            OsLibDeviceSynchFacadeC::freeBuf(&sig);
            return;
        }
        if (ctl == 0) ctl = OsLibDeviceSynchFacadeC::huntWithTmo("ctl", 5000);
        OsLibDeviceSynchFacadeC::send(&sig, ctl);
        if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
}
