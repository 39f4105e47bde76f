#pragma once
// Pieces of a program's start: the start-up lock that holds the threads back
// until the start-up hook has run, the main identifier, the layer's own
// mutexes and threads, and the process settings main makes first.

#include <cstdint>

void lockThreadStartupCreation();
void unlockThreadStartupCreation();

void osel_setMainPid(uint32_t pid);
uint32_t osel_getMainPid();

// The cancel-list mutex, the start-up lock, the creation locks of dynamic and
// phantom threads; then the kernel library's print prefix and function.
void oselapi_doStaticInitialisaion();

// The kernel library's print function: each text to the ramlog.
void ruvo_printf(const char* text);

// "osel_cleanup" and "osel_alarmSrv".
void createOselThreads();

// Soft and hard limit of open descriptors to 10000, with its messages.
void configureMaxNbrOpenFiles(const char* programName);

// Any of descriptors 0 to 2 that is closed gets /dev/null.
void oselstartup__openStandardDescriptors();

// libcurl's global initialisation with all features; its status.
int osel_curlGlobalInit();
