#include "ruvolibconn.h"

#include "ruvolibmodule.h"
#include "ruvolibprint.h"
#include "ruvoCliSerConfig.h"
#include "ruvocliserprint.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// The SIGTERM and SIGKILL actions go to the program itself, never to a
// thread id recorded earlier that may have been reused.
void killSelf(int sig, const char* sigName, int errorNumber, int module) {
  sync();
  sleep(1);
  if (ruvocliserprint__withSyslog) {
    ruvocliserprint__Syslog(__FILE_NAME__, __LINE__, "ruvolib__ServerDownDetect( errNo=%i, moduleNo=%i )",
                            errorNumber, module);
    ruvocliserprint__Syslog(__FILE_NAME__, __LINE__, "kill( pid=%i, %s )", static_cast<int>(getpid()), sigName);
  }
  if (kill(getpid(), sig) != 0) ruvolib__mayNotBeHappen(__LINE__);
}

}  // namespace

void ruvolib__ServerDownDetect(int errorNumber, int module) {
  ruvolibmodule__Slot* slot = ruvolibmodule__slot(module);
  if (slot != nullptr) slot->serverDown = 1;
  switch (ruvoCliSerConfig__ClientConnectIfDownAction) {
    case 0:
      RUVOCLISERPRINT('C', "Server down: action NONE   : errno=%i  mNo=%i", errorNumber, module);
      return;
    case 1:
      RUVOCLISERPRINT('C', " Server down: action ABORT  : errno=%i  mNo=%i", errorNumber, module);
      if (ruvocliserprint__withSyslog) ruvocliserprint__Syslog(__FILE_NAME__, __LINE__, "abort()");
      abort();
    case 2:
      RUVOCLISERPRINT('C', "Server down: action EXIT   : errno=%i  mNo=%i", errorNumber, module);
      sync();
      exit(100);
    case 3:
      RUVOCLISERPRINT('C', "Server down: action SIGTERM : errno=%i  mNo=%i", errorNumber, module);
      killSelf(SIGTERM, "SIGTERM", errorNumber, module);
      return;
    case 4:
      RUVOCLISERPRINT('C', "Server down: action SIGKILL : errno=%i  mNo=%i", errorNumber, module);
      killSelf(SIGKILL, "SIGKILL", errorNumber, module);
      return;
    default:
      ruvolib__mayNotBeHappen(__LINE__);
  }
}
