#include "CrAceDectDrvC.h"

#include "CrAceDectC.h"
#include "CrAcsTrace.h"

CrAceDectDrvC::CrAceDectDrvC(CrAceDectC* ace) : myAce(ace), myDsp(ace)
{
    if (ace == nullptr) cracs__report('E', 20218, 0, 0, 0);
    for (CrAceDectPortDrvC& port : myPorts) port.setAce(ace);
}

void CrAceDectDrvC::reportIfUnassigned(char const* text) const
{
    if (myState != 0) return;
    cracs__report('E', 20218, 0, 0, 0);
    cracs__aceError(myAce != nullptr ? myAce->id() : 0, text);
}
