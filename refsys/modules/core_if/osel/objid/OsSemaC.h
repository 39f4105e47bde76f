#pragma once
// A recursive mutex: the thread that holds it may take it again. A failing
// step is written to the ramlog and the operation goes on.

#include <pthread.h>

class OsSemaC {
public:
    OsSemaC();
    ~OsSemaC();
    OsSemaC(OsSemaC const&) = delete;
    OsSemaC& operator=(OsSemaC const&) = delete;

    void enter();
    void leave();

private:
    pthread_mutex_t linSema;
};

// Holds an OsSemaC for its lifetime.
class OsSemaLockC {
public:
    explicit OsSemaLockC(OsSemaC& sema) : sema_(sema) { sema_.enter(); }
    ~OsSemaLockC() { sema_.leave(); }
    OsSemaLockC(OsSemaLockC const&) = delete;
    OsSemaLockC& operator=(OsSemaLockC const&) = delete;

private:
    OsSemaC& sema_;
};
