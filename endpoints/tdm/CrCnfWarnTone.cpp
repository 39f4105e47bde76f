#include "CrCnfWarnTone.h"

#include "SmSysDbAccessAsynchFacadeC.h"

void crCnfFirstStartWarnTone() { SmSysDbAccessAsynchFacadeC::sendFirstStartWarnTone(); }

bool crCnfSetWarnTone(CrConfToneC tone) { return SmSysDbAccessAsynchFacadeC::sendSetWarnTone(tone); }

CrConfToneC crCnfGetWarnTone()
{
    CrConfToneC tone(CrConfToneC::Off);
    CrConfToneC answered;
    if (SmSysDbAccessAsynchFacadeC::sendAndWaitGetWarnTone(answered)) tone = answered;
    return tone;
}
