#include "raloTraceCollector.h"

#include "RaloEnvC.h"

#include <mutex>

namespace {

struct CollectedLines {
    std::mutex mutex;
    std::vector<std::string> lines;
};

// Detached threads of the proxy trace until the program's last moment, after
// static objects are gone: the lines live in storage that exit never destroys.
CollectedLines& collected() {
    static CollectedLines* const kept = new CollectedLines;
    return *kept;
}

}  // namespace

void ralotest__collectTrace(RaloCtrlTraceEntryS* entry) {
    {
        CollectedLines& all = collected();
        std::lock_guard<std::mutex> lock(all.mutex);
        all.lines.push_back(std::string(entry->kindText) + " " + entry->text);
    }
    RaloEnvC::traceEntryBack(&entry);
}

void ralotest__clearTraces() {
    CollectedLines& all = collected();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.lines.clear();
}

std::vector<std::string> ralotest__traceLines() {
    CollectedLines& all = collected();
    std::lock_guard<std::mutex> lock(all.mutex);
    return all.lines;
}

int ralotest__countTraces(const std::string& part) {
    CollectedLines& all = collected();
    std::lock_guard<std::mutex> lock(all.mutex);
    int count = 0;
    for (const std::string& line : all.lines) count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}
