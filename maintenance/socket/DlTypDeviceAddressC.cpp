#include "DlTypDeviceAddressC.h"

#include "SmAllAsynchFacadeC.h"

#include <cstdio>

HeapStr DlTypDeviceAddressC::toString(bool pad) const
{
    unsigned short const board = SmAllAsynchFacadeC::sendAndWaitGetCircuitBoardId(portRef_);
    unsigned char const relativePort = SmAllAsynchFacadeC::sendAndWaitGetRelativePortNr(portRef_);
    char text[22];
    std::snprintf(text, sizeof text, "%d.%d-%d", board, relativePort, channel_ + 1);
    return padded(text, 21, pad);
}
