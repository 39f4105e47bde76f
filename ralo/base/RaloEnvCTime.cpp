#include "RaloEnvC.h"

#include "RaloXOsMemC.h"
#include "RaloXOsTlsC.h"

#include <cerrno>
#include <cstring>

namespace {

struct TimeMeasurement {
    timeval TimeStart;
    timeval TimeDelta;
    unsigned count;
    unsigned sum;
};

const unsigned reportEvery = 50;

}  // namespace

int RaloEnvC::getTimeOfDay(timeval* tp, struct timezone* tz) {
    const int result = gettimeofday(tp, tz);
    if (result != 0) {
        const int error = errno;
        if (tp != nullptr) {
            tp->tv_sec = 0;
            tp->tv_usec = 0;
        }
        trace(__FILE__, __LINE__, RaloEnvTraceEr, "failed: gettimeofday(tp, NULL) => errno=%s", RaloXOsTlsC::getErrorString(error));
    }
    return result;
}

void RaloEnvC::TimerInit(void** handle) {
    if (handle == nullptr) return;
    auto* record = static_cast<TimeMeasurement*>(
        RaloXOsMemC::FileLineMalloc(__FILE__, __LINE__, sizeof(TimeMeasurement), RaloXOsMemC::kindModule));
    std::memset(record, 0, sizeof *record);
    getTimeOfDay(&record->TimeStart, nullptr);
    *handle = record;
}

void RaloEnvC::TimerExit(void** handle) {
    if (handle == nullptr) return;
    RaloXOsMemC::FileLineFree(__FILE__, __LINE__, handle);
}

void RaloEnvC::TimerStart(void* record) {
    if (record == nullptr) return;
    getTimeOfDay(&static_cast<TimeMeasurement*>(record)->TimeStart, nullptr);
}

unsigned raloenv__elapsedMicroseconds(const timeval& start, const timeval& now) {
    if (now.tv_sec == start.tv_sec) {
        if (now.tv_usec < start.tv_usec) {
            RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr,
                            "failed: (tdPtr->TimeDelta.tv_usec < tdPtr->TimeStart.tv_usec) 1");
            return 0;
        }
        return static_cast<unsigned>(now.tv_usec - start.tv_usec);
    }
    if (now.tv_sec < start.tv_sec) {
        RaloEnvC::trace(__FILE__, __LINE__, RaloEnvTraceEr, "failed: (tdPtr->TimeDelta.tv_sec < tdPtr->TimeStart.tv_sec)");
        return 0;
    }
    return static_cast<unsigned>((now.tv_sec - start.tv_sec) * 1000000 + now.tv_usec - start.tv_usec);
}

unsigned RaloEnvC::TimerDelta(void* handle) {
    if (handle == nullptr) return 0;
    auto* tdPtr = static_cast<TimeMeasurement*>(handle);
    getTimeOfDay(&tdPtr->TimeDelta, nullptr);
    const unsigned result = raloenv__elapsedMicroseconds(tdPtr->TimeStart, tdPtr->TimeDelta);
    ++tdPtr->count;
    tdPtr->sum += result;
    if (tdPtr->count >= reportEvery) {
        trace(__FILE__, __LINE__, RaloEnvTraceEr, "************* 0x%016lX  mikroSeconds=%u", reinterpret_cast<unsigned long>(tdPtr),
              tdPtr->sum);
        tdPtr->count = 0;
        tdPtr->sum = 0;
    }
    return result;
}
