#include "ArLibCallIdAllocator.h"

#include "ArReportHook.h"

#include <mutex>

namespace {
constexpr unsigned short badReleaseCode = 51;
}

ArLibCallIdAllocatorC::ArLibCallIdAllocatorC() : ArLibCallIdAllocatorC(1, 65535) {}

ArLibCallIdAllocatorC::ArLibCallIdAllocatorC(unsigned short first, unsigned short last)
    : next_(first), first_(first), last_(last)
{
}

unsigned short ArLibCallIdAllocatorC::allocate()
{
    std::lock_guard<ArLib::MutexC> lock(mutex_);
    unsigned short const start = next_;
    do {
        unsigned short const candidate = next_;
        next_ = next_ == last_ ? first_ : static_cast<unsigned short>(next_ + 1);
        if (candidate != Undef && inUse_.insert(candidate).second)
            return candidate;
    } while (next_ != start);
    return Undef;
}

void ArLibCallIdAllocatorC::free(unsigned short id)
{
    if (id < first_ || id > last_)
        return;
    bool wasInUse;
    {
        std::lock_guard<ArLib::MutexC> lock(mutex_);
        wasInUse = inUse_.erase(id) == 1;
    }
    if (!wasInUse)
        arLibSendErrorReport('W', badReleaseCode, 1, id, 0, 0, arLibReportNoNode, true, nullptr,
                             nullptr);
}

void ArLibCallIdAllocatorC::mutexLock()
{
    mutex_.lock();
}

void ArLibCallIdAllocatorC::mutexUnlock()
{
    mutex_.unlock();
}
