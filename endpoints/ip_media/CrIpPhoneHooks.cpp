#include "CrIpPhoneHooks.h"

namespace {

bool no() { return false; }

CrIpPhoneHooksS installed{no, no};

}  // namespace

void cripphone__installHooks(CrIpPhoneHooksS const& hooks) { installed = hooks; }

CrIpPhoneHooksS const& cripphone__hooks() { return installed; }
