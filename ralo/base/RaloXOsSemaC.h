#pragma once
// The proxy's lock: a recursive mutex with the file, line and name it was
// made with, so that a misuse names the lock in its fatal trace.

#include <mutex>
#include <new>
#include <pthread.h>

class RaloXOsSemaC {
public:
    RaloXOsSemaC(const char* file, int line, const char* name);
    ~RaloXOsSemaC();
    RaloXOsSemaC(RaloXOsSemaC const&) = delete;
    RaloXOsSemaC& operator=(RaloXOsSemaC const&) = delete;

    void enter();
    void leave();

    const char* getName() const { return name; }

private:
    int line;
    char file[48];
    char name[48];
    int initYes;
    pthread_mutex_t linSema;
};

// A module's lock made at its first use and never destroyed: allocations,
// traces and log lines happen before the module's static objects are made
// and while detached threads still run during the program's exit.
class RaloXOsSemaStaticC {
public:
    constexpr RaloXOsSemaStaticC(const char* file, int line, const char* name)
        : file_(file), line_(line), name_(name) {}
    RaloXOsSemaStaticC(RaloXOsSemaStaticC const&) = delete;
    RaloXOsSemaStaticC& operator=(RaloXOsSemaStaticC const&) = delete;

    RaloXOsSemaC& get() {
        std::call_once(once_, [this] { sema_ = new (storage_) RaloXOsSemaC(file_, line_, name_); });
        return *sema_;
    }
    void enter() { get().enter(); }
    void leave() { get().leave(); }

private:
    const char* file_;
    int line_;
    const char* name_;
    std::once_flag once_;
    RaloXOsSemaC* sema_ = nullptr;
    alignas(RaloXOsSemaC) unsigned char storage_[sizeof(RaloXOsSemaC)] = {};
};

// Holds a lock for its lifetime.
template <typename Sema>
class RaloXOsSemaLockC {
public:
    explicit RaloXOsSemaLockC(Sema& sema) : sema_(sema) { sema_.enter(); }
    ~RaloXOsSemaLockC() { sema_.leave(); }
    RaloXOsSemaLockC(RaloXOsSemaLockC const&) = delete;
    RaloXOsSemaLockC& operator=(RaloXOsSemaLockC const&) = delete;

private:
    Sema& sema_;
};
