#include "CrSwiContTrace.h"

#include "CrSwiMgrC.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstdarg>
#include <cstdio>

namespace {

const size_t textSize = 256;

template <typename Send>
void traceText(Send send, char const* format, va_list values)
{
    char text[textSize];
    vsnprintf(text, sizeof text, format, values);
    send(HeapStr(text));
}

}  // namespace

void crswi__traceError(char const* format, ...)
{
    if (!CrSwiMgrC::tracingEnabled()) return;
    va_list values;
    va_start(values, format);
    traceText([](HeapStr const& text) { CrMonSwiMonAsynchFacadeC::sendSwitchingError(text); }, format, values);
    va_end(values);
}

void crswi__traceNote(char const* format, ...)
{
    if (!CrSwiMgrC::tracingEnabled()) return;
    va_list values;
    va_start(values, format);
    traceText([](HeapStr const& text) { CrMonSwiMonAsynchFacadeC::sendSwitchingNote(text); }, format, values);
    va_end(values);
}

bool crswi__holds(SigRec* sig, unsigned size)
{
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) >= size) return true;
    OsLibDeviceSynchFacadeC::ramlogPrintf("brol: signal 0x%x shorter than %u bytes dropped\n", sig->sigNo,
                                          size);
    return false;
}
