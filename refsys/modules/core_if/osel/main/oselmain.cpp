// main of every program that carries the layer; the program adds its name,
// its thread list and its start-up hook (oselmainprogram.h).

#include "oselabort.h"
#include "oselalarm.h"
#include "oselappname.h"
#include "oseldrzsoc.h"
#include "oselerroroutput.h"
#include "oselmainprogram.h"
#include "oselprint.h"
#include "oselprintf.h"
#include "oselramlog.h"
#include "oselsignal.h"
#include "oselstartup.h"
#include "oselstop.h"
#include "oselterminate.h"
#include "oselthread.h"
#include "oselwrap.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <curl/curl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const int platformBits = 64;

// The OS facade hands its services to the layers below it (runtime
// library, kernel client library, the layer's ramlog) before the modules
// start: their start-up lines go to the ramlog as well.
void installRuntimeHooks() { osLibDeviceSynchFacadeInstallHooks(); }

void initialiseLayerModules() {
  installRuntimeHooks();
  if (strcmp(oselProgramName, "brol") == 0) oselprintf__doStaticInitialisaion();
  oseldrzsoc__doStaticInitialisaion();
  oselwrap_doStaticInitialisaion();
  oseltd_doStaticInitialisaion();
  oselalarm_doStaticInitialisaion();
  oselapi_doStaticInitialisaion();
}

}  // namespace

int main(int, char**) {
  const char* const name = oselProgramName;
  osel_setApplicationName(name);
  umask(022);
  configureMaxNbrOpenFiles(name);
  oselstartup__openStandardDescriptors();
  fprintf(stderr, "file=%s line=%i\n", __FILE__, 460);
  if (!oselterminate__createPipe()) oselapi__abort(5, "main()", "oselmain", 466);
  oselterminate__installHandlers();
  atexit(osel_terminateProgram);
  initialiseLayerModules();

  const uint32_t pid = static_cast<uint32_t>(syscall(SYS_gettid));
  osel_setMainPid(pid);
  oselprint__printf("[OSEL] %s program started, PID: %d\n\n", name, static_cast<int>(pid));
  oselprint__printf("[OSEL] Terminate application: Press Ctrl-C or open a terminal and enter: kill %d\n\n",
                    static_cast<int>(pid));
  osel_createOselMain(name);

  lockThreadStartupCreation();
  oselprint__printf("[OSEL] %s start to create all threads\n\n", name);
  createOselThreads();
  createClientThreads();
  oselprint__printf("[OSEL] %s all threads created\n\n", name);
  oselprint__printf("[OSEL] %s run hook2\n\n", name);
  runHook2();
  oselerror__printf("    %ibit executable - platform drz\n", platformBits);
  oselprint__printf("[OSEL] %s start threads now\n\n", name);
  unlockThreadStartupCreation();

  const int sig = oselterminate__waitForRequest();
  oselprint__printf(sig == SIGINT ? "[OSEL] %s received Ctrl-C\n" : "[OSEL] %s received SIGTERM\n", name);
  oselapi_gracefulThreadTermination();
  printf("\n[OSEL] %s program completed. Exiting, PID: %d\n", name, static_cast<int>(pid));
  oselerror__printf("[OSEL] %s program completed. Exiting, PID: %d\n", name, static_cast<int>(pid));
  curl_global_cleanup();
  osel_cleanupOselMain();
  exit(0);
}
