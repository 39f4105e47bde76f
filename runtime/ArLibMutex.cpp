#include "ArLibMutex.h"

#include "ArOsHooks.h"

namespace ArLib {

namespace {

void check(int error, char const* call)
{
    if (error != 0)
        arLibRamlogCallError(call, error);
}

}  // namespace

MutexC::MutexC() : MutexC(RecursivePrioInherit) {}

MutexC::MutexC(Attributes kind) : mutex_(), kind_(kind) {}

MutexC::~MutexC()
{
    if (made_)
        check(pthread_mutex_destroy(&mutex_), "pthread_mutex_destroy");
}

void MutexC::make()
{
    pthread_mutexattr_t attributes;
    check(pthread_mutexattr_init(&attributes), "pthread_mutexattr_init");
    int const type = kind_ == NormalPrioInherit ? PTHREAD_MUTEX_NORMAL : PTHREAD_MUTEX_RECURSIVE;
    check(pthread_mutexattr_settype(&attributes, type), "pthread_mutexattr_settype");
    int const protocol = kind_ == RecursiveNoPrioInherit ? PTHREAD_PRIO_NONE : PTHREAD_PRIO_INHERIT;
    check(pthread_mutexattr_setprotocol(&attributes, protocol), "pthread_mutexattr_setprotocol");
    check(pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_PRIVATE),
          "pthread_mutexattr_setpshared");
    check(pthread_mutex_init(&mutex_, &attributes), "pthread_mutex_init");
    pthread_mutexattr_destroy(&attributes);
    made_ = true;
}

void MutexC::lock()
{
    std::call_once(makeOnce_, [this] { make(); });
    check(pthread_mutex_lock(&mutex_), "pthread_mutex_lock");
}

void MutexC::unlock()
{
    check(pthread_mutex_unlock(&mutex_), "pthread_mutex_unlock");
}

}  // namespace ArLib
