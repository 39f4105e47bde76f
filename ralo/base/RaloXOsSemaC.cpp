#include "RaloXOsSemaC.h"

#include "RaloEnvC.h"
#include "RaloTextCut.h"
#include "RaloXOsTlsC.h"

#include <cerrno>
#include <cstdio>

namespace {

void fatal(const char* format, int error) {
    RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, format, RaloXOsTlsC::getErrorString(error));
}

}  // namespace

RaloXOsSemaC::RaloXOsSemaC(const char* fileName, int lineNo, const char* semaName) : initYes(0) {
    line = lineNo;
    raloTextCut(file, sizeof file, fileName);
    raloTextCut(name, sizeof name, semaName);
    pthread_mutexattr_t mutexattr;
    int result = pthread_mutexattr_init(&mutexattr);
    if (result != 0) fatal("failed: pthread_mutexattr_init(&mutexattr) =>%s", result);
    result = pthread_mutexattr_settype(&mutexattr, PTHREAD_MUTEX_RECURSIVE_NP);
    if (result != 0) fatal("failed: pthread_mutexattr_settype(&mutexattr, PTHREAD_MUTEX_RECURSIVE_NP) =>%s", result);
    result = pthread_mutex_init(&linSema, &mutexattr);
    if (result != 0) fatal("failed: pthread_mutex_init(&(this->linSema), &mutexattr); =>%s", result);
    pthread_mutexattr_destroy(&mutexattr);
    initYes = 1;
}

RaloXOsSemaC::~RaloXOsSemaC() {
    initYes = 0;
    const int result = pthread_mutex_destroy(&linSema);
    if (result != 0) fatal("failed: pthread_mutex_destroy(&(this->linSema) =>%s", result);
}

void RaloXOsSemaC::enter() {
    if (initYes == 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "enter (this->initYes == 0) %5i %s %s", line, file, name);
    }
    const int result = pthread_mutex_lock(&linSema);
    if (result != 0) fatal("failed: pthread_mutex_lock(&(this->linSema)) =>%s", result);
}

void RaloXOsSemaC::leave() {
    if (initYes == 0) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEx, "leave (this->initYes == 0) %5i %s %s", line, file, name);
    }
    const int result = pthread_mutex_unlock(&linSema);
    if (result != 0) fatal("failed: pthread_mutex_unlock(&(this->linSema) =>%s", result);
}
