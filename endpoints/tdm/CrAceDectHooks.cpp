#include "CrAceDectHooks.h"

namespace {

bool noSlot(SmPortReferenceC const&, unsigned short, unsigned char&, unsigned char&) { return false; }
void noFree(SmPortReferenceC const&, unsigned short) {}

CrAceDectHooksS installed{noSlot, noFree};

}  // namespace

void crace__installDectHooks(CrAceDectHooksS const& hooks) { installed = hooks; }
CrAceDectHooksS const& crace__dectHooks() { return installed; }
