#pragma once
// Process-private pthread mutex, made at its first lock. Failing pthread
// calls are written to the ramlog and the operation goes on.

#include <mutex>
#include <pthread.h>

namespace ArLib {

class MutexC {
public:
    // 0 normal with priority inheritance, 1 recursive without, any other
    // value recursive with priority inheritance.
    enum Attributes : unsigned {
        NormalPrioInherit = 0,
        RecursiveNoPrioInherit = 1,
        RecursivePrioInherit = 2,
    };

    MutexC();
    explicit MutexC(Attributes kind);
    ~MutexC();
    MutexC(MutexC const&) = delete;
    MutexC& operator=(MutexC const&) = delete;

    void lock();
    void unlock();

private:
    void make();

    pthread_mutex_t mutex_;
    Attributes kind_;
    bool made_ = false;
    std::once_flag makeOnce_;
};

}  // namespace ArLib
