#pragma once
// Trace output of the connection managers, built only while their trace
// switch is on, and their error reports (node 0xFFFF).

#include "MaAllAsynchFacadeC.h"
#include "SwitchMonRecords.h"

void crcon__traceError(char const* format, ...) __attribute__((format(printf, 1, 2)));
void crcon__traceSwiMgrError(char const* format, ...) __attribute__((format(printf, 1, 2)));
void crcon__traceNote(char const* format, ...) __attribute__((format(printf, 1, 2)));
void crcon__record(SwitchMonSwiMgrEnu kind, unsigned v1, unsigned v2 = 0, unsigned v3 = 0, unsigned v4 = 0,
                   unsigned v5 = 0, unsigned v6 = 0);
void crcon__report(MaSysSevEnuC::Values severity, unsigned short code, unsigned p1, unsigned p2, unsigned p3);
