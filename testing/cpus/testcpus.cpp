#include "testcpus.h"

TestCpuZeroC::TestCpuZeroC() {
    if (sched_getaffinity(0, sizeof before_, &before_) != 0 || CPU_ISSET(0, &before_)) return;
    cpu_set_t wider = before_;
    CPU_SET(0, &wider);
    widened_ = sched_setaffinity(0, sizeof wider, &wider) == 0;
}

TestCpuZeroC::~TestCpuZeroC() {
    if (widened_) sched_setaffinity(0, sizeof before_, &before_);
}
