#include "oselstartup.h"

#include "oselalarm.h"
#include "oselcancellist.h"
#include "oselcleanupthread.h"
#include "oselramlog.h"
#include "oselthread.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

pthread_mutex_t threadStartupCreationFinishedMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
uint32_t mainPid = 0;
const rlim_t maxOpenFiles = 10000;
const uint32_t layerThreadStack = 4096;

}  // namespace

void lockThreadStartupCreation() { pthread_mutex_lock(&threadStartupCreationFinishedMutex); }

void unlockThreadStartupCreation() { pthread_mutex_unlock(&threadStartupCreationFinishedMutex); }

void osel_setMainPid(uint32_t pid) { mainPid = pid; }

uint32_t osel_getMainPid() { return mainPid; }

void ruvo_printf(const char* text) { oselramlog__printf("%s", text); }

void oselapi_doStaticInitialisaion() {
  oselcancellist__doStaticInitialisaion();
  osel_initialiseMutex(&threadStartupCreationFinishedMutex, 1, 1);
  oselthread__doStaticInitialisaion();
  ruvo__setLibPrintfMonFunc("[ruvolib] ", ruvo_printf);
}

void createOselThreads() {
  osel_createThread("osel_cleanup", osel_cleanup, layerThreadStack, 30, 0, 0, nullptr, &osel_cleanup_, 0,
                    oselThreadTypeStatic, oselTerminationShutdown);
  osel_createThread("osel_alarmSrv", osel_alarmSrv, layerThreadStack, 1, 0, 0, nullptr, nullptr, 0,
                    oselThreadTypeStatic, oselTerminationCancel);
}

void configureMaxNbrOpenFiles(const char* programName) {
  rlimit limit{maxOpenFiles, maxOpenFiles};
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
    printf("error setrlimit; errno = %d (%s)\n", errno, strerror(errno));
  }
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
    printf("error getrlimit; errno = %d (%s)\n", errno, strerror(errno));
  }
  printf("[OSEL] %s configured max open files to %ld\n\n", programName, sysconf(_SC_OPEN_MAX));
}

void oselstartup__openStandardDescriptors() {
  const int flags[] = {O_RDONLY, O_WRONLY, O_WRONLY};
  for (int wanted = 0; wanted < 3; ++wanted) {
    const int descriptor = open("/dev/null", flags[wanted]);
    if (descriptor >= 0 && descriptor != wanted) close(descriptor);
  }
}

int osel_curlGlobalInit() { return curl_global_init(CURL_GLOBAL_ALL); }
