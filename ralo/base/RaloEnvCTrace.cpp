#include "RaloEnvC.h"

#include "RaloFileC.h"
#include "RaloXOsMemC.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

bool RaloEnvC::onCtrl = true;
bool RaloEnvC::onInfo = true;
bool RaloEnvC::onExit = true;
bool RaloEnvC::onError = true;
bool RaloEnvC::onTrace = true;
bool RaloEnvC::onNameC = true;
bool RaloEnvC::onNameD = true;
bool RaloEnvC::onNameM = true;

namespace {

std::atomic<RaloEnvTraceSink> traceFuncCall{nullptr};
unsigned heartBeatFirst = 0;
unsigned heartBeatLast = 0;
std::atomic<int> exitTraceCounter{0};
const char* lastExitFile = nullptr;
int lastExitLine = 0;
thread_local bool tracing = false;

const int exitStatus = 777;
const int nestedExitStatus = 707;
const int nestingLimit = 5;

[[noreturn]] void endProgram(const char* file, int line, bool nested) {
    lastExitFile = file;
    lastExitLine = line;
    ::sync();
    ::sleep(1);
    if (nested) _exit(nestedExitStatus);
    std::exit(exitStatus);
}

// Marks the calling thread as tracing for the scope.
class TracingScope {
public:
    TracingScope() : outer_(tracing) { tracing = true; }
    ~TracingScope() { tracing = outer_; }

private:
    bool outer_;
};

}  // namespace

bool raloEnvTracing() { return tracing; }

const char* raloEnvTraceText(int kind) {
    static const char* const texts[] = {"CH", "CN", "In", "Ex", "Er", "SH", "Tr", "NC", "ND", "NM"};
    if (kind < RaloEnvTraceCH || kind > RaloEnvTraceNM) return "!?";
    return texts[kind - RaloEnvTraceCH];
}

void RaloEnvC::traceEnable(RaloEnvTraceSink sink) { traceFuncCall.store(sink); }

void RaloEnvC::traceHeartBeat(unsigned count) {
    if (heartBeatFirst == 0) heartBeatFirst = count;
    heartBeatLast = count;
}

void RaloEnvC::traceNowHeartBeat() {
    if (heartBeatFirst == 0) return;
    char line[128];
    std::snprintf(line, sizeof line, "CN /* RALO Test */ retInt = RaloCtrlC::HeartBeats( %u, %u);", heartBeatFirst,
                  heartBeatLast);
    RaloFileC::printTextWithTimePrefix(line);
    heartBeatFirst = 0;
    heartBeatLast = 0;
}

void RaloEnvC::trace(const char* file, int line, RaloEnvTraceType kind, const char* fmt, ...) {
    if (kind == RaloEnvTraceEx && ++exitTraceCounter > nestingLimit) endProgram(file, line, true);
    TracingScope scope;
    auto* entry = static_cast<RaloCtrlTraceEntryS*>(
        RaloXOsMemC::FileLineMalloc(__FILE__, __LINE__, sizeof(RaloCtrlTraceEntryS), RaloXOsMemC::kindModule));
    entry->next = nullptr;
    entry->capacity = RaloCtrlTraceEntryS::capacityText;
    va_list arguments;
    va_start(arguments, fmt);
    std::vsnprintf(entry->text, RaloCtrlTraceEntryS::formatRoom, fmt, arguments);
    va_end(arguments);
    bool kept = false;
    if (entry->text[0] != '\0' && kind != RaloEnvTraceNC && kind != RaloEnvTraceND) {
        entry->length = static_cast<unsigned>(std::strlen(entry->text));
        entry->file = file;
        entry->line = line;
        std::snprintf(entry->kindText, sizeof entry->kindText, "%s", raloEnvTraceText(kind));
        if (kind == RaloEnvTraceCN) traceNowHeartBeat();
        // Composed before the entry may pass to another thread.
        char lineText[RaloCtrlTraceEntryS::capacityText + 4];
        std::snprintf(lineText, sizeof lineText, "%s %s", entry->kindText, entry->text);
        const RaloEnvTraceSink sink = traceFuncCall.load();
        if (sink != nullptr && entry->text[0] != '#' && RaloFileC::traceDspOn(false)) {
            sink(entry);
            kept = true;
        }
        RaloFileC::printTextWithTimePrefix(lineText);
    }
    if (!kept) traceEntryBack(&entry);
    if (kind == RaloEnvTraceEx) endProgram(file, line, false);
}

void RaloEnvC::traceErrorToStdErr(const char* file, int line, const char* fmt, ...) {
    char text[RaloCtrlTraceEntryS::formatRoom];
    va_list arguments;
    va_start(arguments, fmt);
    std::vsnprintf(text, sizeof text, fmt, arguments);
    va_end(arguments);
    if (onError) trace(file, line, RaloEnvTraceEr, "%s", text);
    std::fprintf(stderr, "[RALO] %s\n", text);
    std::fflush(stderr);
}

void RaloEnvC::traceEntryBack(RaloCtrlTraceEntryS** entry) {
    if (entry == nullptr || *entry == nullptr) return;
    void* block = *entry;
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, &block);
    *entry = nullptr;
}

void RaloEnvC::atExit() {
    std::printf("===== RaloEnvC::atExit: line=%5i file=%s\n", lastExitLine, lastExitFile ? lastExitFile : "");
    std::fflush(stdout);
}

void raloenvcInfo(const char* file, int line, const char* text) {
    if (RaloEnvC::onInfo) RaloEnvC::trace(file, line, RaloEnvTraceIn, "%s", text);
}

void raloenvcError(const char* file, int line, const char* text) {
    if (RaloEnvC::onError) RaloEnvC::trace(file, line, RaloEnvTraceEr, "%s", text);
}
