#pragma once
// The connection object that realises a part on this node.

#include "ConnectionEnum.h"
#include "CrConErrorC.h"

class CrAceC;
class CrConConnectionC;

// A new object of the kind for the part, created between a and b; null
// (nothing kept) when it cannot be.
CrConConnectionC* crcon__newLocalConnection(CrConErrorC& result, ConnectionEnum type, unsigned partId, CrAceC* a,
                                            CrAceC* b);
