#include "ArLibTimerC.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>
#include <mutex>
#include <set>

namespace {

const unsigned short codeTimeoutRefused = 74;
const unsigned short codeZeroValue = 75;

// An expiry signal carries a bare address, which anyone could send: it is
// used only when it names a timer that exists.
std::mutex registryLock;
std::set<ArLibTimerC const*>& liveTimers()
{
    static std::set<ArLibTimerC const*> timers;
    return timers;
}

bool isLive(ArLibTimerC const* timer)
{
    std::lock_guard<std::mutex> hold(registryLock);
    return liveTimers().count(timer) != 0;
}

// Up to four characters of the text from offset, packed first-to-high.
unsigned packed(char const* text, size_t offset)
{
    unsigned value = 0;
    const size_t length = strlen(text);
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = offset + i;
        value = value << 8 | (at < length ? static_cast<unsigned char>(text[at]) : 0u);
    }
    return value;
}

}  // namespace

ArLibTimerC::ArLibTimerC(unsigned valueMs) : valueMs_(valueMs)
{
    std::lock_guard<std::mutex> hold(registryLock);
    liveTimers().insert(this);
}

ArLibTimerC::~ArLibTimerC()
{
    {
        std::lock_guard<std::mutex> hold(registryLock);
        liveTimers().erase(this);
    }
    ArLibTimerC::stop();
}

void ArLibTimerC::start()
{
    stop();
    const unsigned self = OsLibDeviceSynchFacadeC::getCurrentPid();
    if (valueMs_ == 0) {
        char name[128] = "";
        OsLibDeviceSynchFacadeC::getProcessIdName(self, name);
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, codeZeroValue, 1, self, packed(name, 0),
                                            packed(name, 4), ArNodeIdC());
        return;
    }
    auto* sig = static_cast<ArLibTimerExpiryS*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(ArLibTimerExpiryS), ArLibTimerExpirySig));
    if (sig != nullptr) {
        sig->timer = this;
        OsLibDeviceSynchFacadeC::setTimeout(valueMs_, reinterpret_cast<void**>(&sig), &handle_);
        if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
    if (handle_.tmoId == 0) {
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, codeTimeoutRefused, 1, self, valueMs_, 0,
                                            ArNodeIdC());
    }
}

void ArLibTimerC::stop()
{
    if (handle_.tmoId != 0) OsLibDeviceSynchFacadeC::cancelTimeout(&handle_);
    handle_ = {0, 0};
}

void ArLibTimerC::expired()
{
    // Stopped after the signal was queued: nothing to do.
    if (handle_.tmoId == 0) return;
    handle_ = {0, 0};
    handleExpiry();
}

bool ArLibTimerC::handleSig(SigRec*& sig)
{
    if (sig == nullptr || sig->sigNo != ArLibTimerExpirySig) return false;
    ArLibTimerC* timer = nullptr;
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) >= sizeof(ArLibTimerExpiryS)) {
        timer = reinterpret_cast<ArLibTimerExpiryS*>(sig)->timer;
    }
    if (timer != nullptr && isLive(timer)) timer->expired();
    OsLibDeviceSynchFacadeC::freeBuf(&sig);
    return true;
}
