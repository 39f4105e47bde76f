#include "CrAcsTrace.h"

#include "CrAcsC.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "MaAllAsynchFacadeC.h"

void cracs__note(std::string const& text)
{
    if (CrAcsC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwitchingNote(HeapStr(text.c_str()));
}

void cracs__error(std::string const& text)
{
    if (CrAcsC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwitchingError(HeapStr(text.c_str()));
}

void cracs__aceNote(unsigned short objId, std::string const& text)
{
    if (CrAcsC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendAceNote(objId, HeapStr(text.c_str()));
}

void cracs__aceError(unsigned short objId, std::string const& text)
{
    if (CrAcsC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendAceError(objId, HeapStr(text.c_str()));
}

void cracs__record(unsigned type, unsigned short objId, unsigned value)
{
    if (CrAcsC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu(type), objId, value, 0, 0, 0, 0, 0, 0, 0);
}

void cracs__report(char severity, unsigned short code, unsigned p1, unsigned p2, unsigned p3)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Values(severity), code, 0, p1, p2, p3, ArNodeIdC());
}
