#include "CrConMgrTrace.h"

#include "CrConMgrC.h"

#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

#include <cstdarg>
#include <cstdio>

namespace {

template <typename Send>
void traceText(Send send, char const* format, va_list values)
{
    char text[256];
    vsnprintf(text, sizeof text, format, values);
    send(HeapStr(text));
}

}  // namespace

void crcon__traceError(char const* format, ...)
{
    if (!CrConMgrC::tracingEnabled()) return;
    va_list values;
    va_start(values, format);
    traceText([](HeapStr const& text) { CrMonSwiMonAsynchFacadeC::sendConMgrError(text); }, format, values);
    va_end(values);
}

void crcon__traceSwiMgrError(char const* format, ...)
{
    if (!CrConMgrC::tracingEnabled()) return;
    va_list values;
    va_start(values, format);
    traceText([](HeapStr const& text) { CrMonSwiMonAsynchFacadeC::sendSwiMgrError(text); }, format, values);
    va_end(values);
}

void crcon__traceNote(char const* format, ...)
{
    if (!CrConMgrC::tracingEnabled()) return;
    va_list values;
    va_start(values, format);
    traceText([](HeapStr const& text) { CrMonSwiMonAsynchFacadeC::sendSwitchingNote(text); }, format, values);
    va_end(values);
}

void crcon__record(SwitchMonSwiMgrEnu kind, unsigned v1, unsigned v2, unsigned v3, unsigned v4, unsigned v5,
                   unsigned v6)
{
    if (CrConMgrC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendSwiMgrRecord(kind, v1, v2, v3, v4, v5, v6);
}

void crcon__report(MaSysSevEnuC::Values severity, unsigned short code, unsigned p1, unsigned p2, unsigned p3)
{
    MaAllAsynchFacadeC::sendErrorReport(severity, code, 0, p1, p2, p3, ArNodeIdC());
}
