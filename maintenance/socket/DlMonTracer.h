#pragma once
// The socket layer's trace channels, made once at the program's start.

#include "MaMonTracerManagerC.h"

namespace MaMonTracer {
extern MaMonTracerManagerC* dlMonTracer;
}

enum : unsigned char {
    DlMonTracerApi = 0,        // operations of the sockets
    DlMonTracerTransport = 4,  // the transports
    DlMonTracerChannels = 28,
};

// Makes the manager (28 channels, time stamps on) unless it exists.
void dlMonTracerCreate();

// A line on a channel of the layer's manager, once it exists.
void dlMonTrace(unsigned char channel, char const* format, ...) __attribute__((format(printf, 2, 3)));
