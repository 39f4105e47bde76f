#include "OsSemaC.h"

#include "oselramlog.h"

namespace {

char const semaSourceName[] = "ossemac";

void logFailure(int line, char const* step, int error)
{
    oselramlog__printf("line=%5i %-20s failed: %s errno=>%i", line, semaSourceName, step, error);
}

}  // namespace

OsSemaC::OsSemaC()
{
    pthread_mutexattr_t mutexattr;
    int error = pthread_mutexattr_init(&mutexattr);
    if (error != 0) logFailure(__LINE__, "pthread_mutexattr_init(&mutexattr)", error);
    error = pthread_mutexattr_settype(&mutexattr, PTHREAD_MUTEX_RECURSIVE_NP);
    if (error != 0)
        logFailure(__LINE__, "pthread_mutexattr_settype(&mutexattr, PTHREAD_MUTEX_RECURSIVE_NP)", error);
    error = pthread_mutex_init(&linSema, &mutexattr);
    if (error != 0) logFailure(__LINE__, "pthread_mutex_init(&(this->linSema), &mutexattr)", error);
    pthread_mutexattr_destroy(&mutexattr);
}

OsSemaC::~OsSemaC()
{
    const int error = pthread_mutex_destroy(&linSema);
    if (error != 0) logFailure(__LINE__, "pthread_mutex_destroy(&(this->linSema)", error);
}

void OsSemaC::enter()
{
    const int error = pthread_mutex_lock(&linSema);
    if (error != 0) logFailure(__LINE__, "pthread_mutex_lock(&(this->linSema))", error);
}

void OsSemaC::leave()
{
    const int error = pthread_mutex_unlock(&linSema);
    if (error != 0) logFailure(__LINE__, "pthread_mutex_unlock(&(this->linSema)", error);
}
