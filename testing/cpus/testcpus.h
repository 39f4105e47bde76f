#pragma once
// The media proxy takes its cores from the CPUs it may run on among the
// first n CPU numbers, n being how many it may run on: a test kept to high
// CPUs (a taskset, a CPU slot) leaves it without its default core and so
// without workers. While the object lives, the calling thread may run on
// CPU 0 as well, and so may the programs it starts and the threads it
// creates.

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
