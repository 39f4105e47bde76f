#include "CrConMgrLocalConnections.h"

// No connection objects are built on this node yet: a local part is refused.
CrConConnectionC* crcon__newLocalConnection(CrConErrorC& result, ConnectionEnum, unsigned, CrAceC*, CrAceC*)
{
    result.setError(CrConErrorC::InternalError);
    return nullptr;
}

bool crcon__switchLocalConnection(CrConErrorC&, CrConConnectionC*, bool) { return true; }

void crcon__deleteLocalConnection(CrConConnectionC*) {}
