#pragma once
// The media proxy lays its cores out over the first CPUs a process may
// run on, as many as it may use: a test confined to high CPUs (taskset, a
// CPU slot) would leave it without its default core and so without
// workers. While the object lives, the calling thread may also run on
// CPU 0, and so may the programs it starts and the threads it creates.

#include <sched.h>

class TestCpuZeroC {
public:
    TestCpuZeroC();
    ~TestCpuZeroC();  // the thread's own CPUs again
    TestCpuZeroC(TestCpuZeroC const&) = delete;
    TestCpuZeroC& operator=(TestCpuZeroC const&) = delete;

private:
    cpu_set_t before_;
    bool widened_ = false;
};
