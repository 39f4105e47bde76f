#include "CrAceRefusal.h"

#include "CrAcsTrace.h"

namespace {

const unsigned short notServedReport = 20218;

}  // namespace

bool crace__refuse(CrConErrorC& result, unsigned short objId, char const* text, unsigned error, unsigned terminalType)
{
    cracs__aceError(objId, text);
    result.setError(CrConErrorC::SwitchingError(error));
    result.setTermType(CrConErrorC::TerminalTypeEnum(terminalType));
    return false;
}

bool crace__refuseReported(CrConErrorC& result, unsigned short objId, char const* text, unsigned error,
                           unsigned terminalType, unsigned p1, unsigned p2)
{
    crace__refuse(result, objId, text, error, terminalType);
    cracs__report('E', notServedReport, p1, p2, 0);
    return false;
}
