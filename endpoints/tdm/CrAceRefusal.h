#pragma once
// An operation an endpoint kind does not serve: its error trace, the
// switching error and terminal type in the result, false.

#include "CrConErrorC.h"

bool crace__refuse(CrConErrorC& result, unsigned short objId, char const* text, unsigned error, unsigned terminalType);
// The same with the error report 'E' 20218 (p1, p2, p3).
bool crace__refuseReported(CrConErrorC& result, unsigned short objId, char const* text, unsigned error,
                           unsigned terminalType, unsigned p1 = 0, unsigned p2 = 0);
