#pragma once
// The connection objects of parts on this node, as the intranode
// operations use them.

#include "ConnectionEnum.h"
#include "CrConErrorC.h"

class CrAceC;
class CrConConnectionC;

// A new object of the kind for the part, created between a and b; null
// (nothing kept) when it cannot be.
CrConConnectionC* crcon__newLocalConnection(CrConErrorC& result, ConnectionEnum type, unsigned partId, CrAceC* a,
                                            CrAceC* b);
bool crcon__switchLocalConnection(CrConErrorC& result, CrConConnectionC* connection, bool on);
void crcon__deleteLocalConnection(CrConConnectionC* connection);
