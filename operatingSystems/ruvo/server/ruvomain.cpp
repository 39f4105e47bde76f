#include "ruvomain.h"

#include <cstdio>
#include <cstdlib>
#include <sys/time.h>

#include "ruvOCCcon.h"
#include "ruvOCsd.h"
#include "ruvO_Clinx.h"
#include "ruvO_Lmodule.h"
#include "ruvoCliSerConfig.h"
#include "runSettings.h"
#include "ruvoCliSerRand.h"
#include "ruvocliserconsole.h"
#include "ruvocliserprint.h"
#include "ruvocliserselfcheck.h"
#include "ruvocliserthread.h"
#include "ruvoconcli.h"
#include "ruvocrash.h"
#include "ruvohunt.h"
#include "ruvomemory.h"
#include "ruvostat.h"
#include "ruvothreads.h"
#include "ruvotimo.h"

uint32_t ruvoclm__bits = 0x1300;

namespace {

constexpr long kMainLongestWaitUs = 999999;
constexpr uint32_t kSlotRecords = 2048;
constexpr int kConsoleServerSet = 1;
constexpr int kConsoleClientSet = 2;

void forEver() {
  timeval timeout{5, 0};
  for (;;) {
    if (ruvostat__taskActive) ruvostat__work();
    if (ruvOCsd__select(&timeout) < 0) return;
    ruvO_Llinx__postSelectTimerDown();
    ruvO_Lmodule__postSelect();
  }
}

}  // namespace

int ruvomain__() {
  ruvoclm__bits = runsettings__ruvoModeBits(ruvoclm__bits);
  if (ruvoclm__bits & RUVOCLM__NOT_READY) {
    printf("ruvocon not yet ready. coming soon! ");
    exit(0);
  }
  ruvocliserthread__setModuleName("ruvoServ");
  RUVOCLISERPRINT('l', "ruvomain__()");
  ruvomemory__init();
  ruvoCliSerRand__init();
  int result = ruvoCliSerConfig__init(1, "Server", ruvocrash__initFromConfig);
  if (result) return result;
  return ruvomain__loop();
}

int ruvomain__loop() {
  if (ruvocliserprint__withSyslogCliInit) ruvocliserprint__SyslogCliInit("RUVO");
  if (ruvocliserprint__withSyslog) ruvocliserprint__Syslog(__FILE_NAME__, __LINE__, "ruvomain__loop() %s", "Entry:");
  ruvocliserbase__ifChecker();
  ruvostat__init();
  ruvothreads__ModuleInit(kSlotRecords);
  ruvohunt__init();
  ruvotimo__init();
  ruvOCsd__init(ruvothreads__timo);
  ruvO_M__forEver();
  return 0;
}

void ruvO_M__forEver() {
  ruvOCsd__setSelectTimeOutMax(kMainLongestWaitUs);
  if (ruvoclm__bits & RUVOCLM__CONSOLE_SERVER) ruvOCCcon__setFuncs(kConsoleServerSet, ruvOcon__getFuncs());
  if (ruvoclm__bits & RUVOCLM__CONSOLE_CLIENT) {
    ruvOCCcon__setFuncs(kConsoleClientSet, ruvoconcli__getFuncs());
    ruvoconcli__start();
  }
  if (ruvoclm__bits & RUVOCLM__CONSOLE_SERVER) ruvOCLcon__init();
  if (ruvoclm__bits & RUVOCLM__CONSOLE_CLIENT) ruvOCCcon__clientOpen(kConsoleClientSet);
  if (ruvoclm__bits & RUVOCLM__LISTENERS) {
    ruvO_Lmodule__init();
    ruvO_Llinx__init();
  }
  if (ruvoclm__bits & RUVOCLM__CONSOLE_COMMANDS) ruvoc_con__init(ruvO_M__conInit);
  forEver();
}
