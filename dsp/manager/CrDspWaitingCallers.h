#pragma once
// The DSP interface requests whose callers still wait, shared by the
// callers' threads and crDspManProc under one lock. The manager serves a
// request only while its caller waits, and holds the lock while it reads
// and writes the caller's objects, so a caller that gave up is never
// touched; a request that no thread of this program waits for (a late
// one, or one from another program) is never served.

#include <cstdint>
#include <map>
#include <mutex>

class CrDspWaitingCallersC {
public:
    static CrDspWaitingCallersC& instance();

    // The caller's side: before the request goes out, and when the caller
    // stops waiting. leave answers true, with the result, when the manager
    // served the request in the meantime.
    void enter(std::uint32_t number, unsigned caller);
    bool leave(std::uint32_t number, unsigned& result);

    // The manager's side: the lock, held while one request is served.
    class ServingC {
    public:
        ServingC(std::uint32_t number, unsigned sender);
        ServingC(ServingC const&) = delete;
        ServingC& operator=(ServingC const&) = delete;
        bool callerWaits() const { return myServed != nullptr; }
        void served(unsigned result);

    private:
        std::unique_lock<std::mutex> myLock;
        unsigned* myServed = nullptr;
    };

private:
    struct WaitingS {
        unsigned caller;
        bool served;
        unsigned result;
    };

    std::mutex myMutex;
    std::map<std::uint32_t, WaitingS> myWaiting;
};
