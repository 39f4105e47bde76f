#ifndef RALOCTRLWTHRTRACE_H
#define RALOCTRLWTHRTRACE_H

// The worker's trace lines, each written only while its kind is switched on.

#include "RaloEnvC.h"

#define RALOWTHR_INFO(...) \
    do { \
        if (RaloEnvC::onInfo) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceIn, __VA_ARGS__); \
    } while (0)

#define RALOWTHR_ERROR(...) \
    do { \
        if (RaloEnvC::onError) RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, __VA_ARGS__); \
    } while (0)

#endif
