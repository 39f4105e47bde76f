#pragma once
// Trace kinds of the proxy and the entry in which a trace line travels to
// the switch monitor.

enum RaloEnvTraceType {
    RaloEnvTraceCH = 1,
    RaloEnvTraceCN = 2,  // call log of the control interface
    RaloEnvTraceIn = 3,  // information
    RaloEnvTraceEx = 4,  // broken invariant: the program ends after the line
    RaloEnvTraceEr = 5,  // error
    RaloEnvTraceSH = 6,  // fault signal handler
    RaloEnvTraceTr = 7,  // tracing
    RaloEnvTraceNC = 8,  // object construction, never written
    RaloEnvTraceND = 9,  // object destruction, never written
    RaloEnvTraceNM = 10, // method calls
};

const char* raloEnvTraceText(int kind);

struct RaloCtrlTraceEntryS {
    static constexpr unsigned capacityText = 800;
    static constexpr unsigned formatRoom = 798;

    RaloCtrlTraceEntryS* next;
    unsigned capacity;
    unsigned length;
    const char* file;
    int line;
    char kindText[4];
    char text[capacityText];
};

// Takes over the entry (it frees it with RaloEnvC::traceEntryBack).
using RaloEnvTraceSink = void (*)(RaloCtrlTraceEntryS* entry);

// True while the calling thread writes a trace line: an allocation made
// meanwhile must not trace itself.
bool raloEnvTracing();
