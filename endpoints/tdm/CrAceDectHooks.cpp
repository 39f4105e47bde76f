#include "CrAceDectHooks.h"

namespace {

bool noSlot(SmPortReferenceC const&, unsigned short, unsigned char&, unsigned char&) { return false; }
void noFree(SmPortReferenceC const&, unsigned short) {}

CrAceDectHooksS installedDectHooks{noSlot, noFree};

}  // namespace

void crace__installDectHooks(CrAceDectHooksS const& hooks) { installedDectHooks = hooks; }
CrAceDectHooksS const& crace__dectHooks() { return installedDectHooks; }
