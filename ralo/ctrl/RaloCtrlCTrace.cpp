// Trace lines of every thread reach the switch monitor only through a
// kernel process: collected here, delivered by traceOutput.

#include "RaloCtrlC.h"

#include "RaloEnvC.h"
#include "RaloFileC.h"
#include "RaloXOsSemaC.h"

#include <atomic>

namespace {

RaloXOsSemaStaticC traceSema(__FILE__, __LINE__, "S  traceSema");
RaloXOsSemaStaticC traceSema2(__FILE__, __LINE__, "S  traceSema2");
RaloCtrlTraceEntryS* firstEntry = nullptr;
RaloCtrlTraceEntryS* lastEntry = nullptr;
std::atomic<void (*)(const char*)> funcCallPtr{nullptr};

void traceCall(RaloCtrlTraceEntryS* entry) {
    entry->next = nullptr;
    RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(traceSema);
    if (lastEntry) {
        lastEntry->next = entry;
    } else {
        firstEntry = entry;
    }
    lastEntry = entry;
}

}  // namespace

void RaloCtrlC::traceEnable(void (*function)(const char*)) {
    RaloFileC::readIniFile();
    funcCallPtr.store(function);
    RaloEnvC::traceEnable(function ? traceCall : nullptr);
}

void RaloCtrlC::traceOutput() {
    RaloXOsSemaLockC<RaloXOsSemaStaticC> delivery(traceSema2);
    RaloCtrlTraceEntryS* entry = nullptr;
    {
        RaloXOsSemaLockC<RaloXOsSemaStaticC> lock(traceSema);
        entry = firstEntry;
        firstEntry = nullptr;
        lastEntry = nullptr;
    }
    while (entry) {
        RaloCtrlTraceEntryS* next = entry->next;
        if (auto* const deliver = funcCallPtr.load()) deliver(entry->text);
        RaloEnvC::traceEntryBack(&entry);
        entry = next;
    }
}
