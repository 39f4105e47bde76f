#include "testwaitsbeside.h"

#include "testtime.h"

TestWaitsBesideC::TestWaitsBesideC(std::function<void(const NoteF& note)> waits)
{
    thread_ = std::thread([this, waits = std::move(waits)] {
        waits([this](double lateMs) {
            std::lock_guard<std::mutex> lock(mutex_);
            lateMs_.push_back(lateMs);
            return !stopping_;
        });
    });
}

TestWaitsBesideC::~TestWaitsBesideC()
{
    stop();
}

TestLatenessS TestWaitsBesideC::stop()
{
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    return testtime__latenessOf(lateMs_);
}

std::string TestWaitsBesideC::judge(const std::vector<double>& runsMs, double fixedMs)
{
    return testtime__eachRun(runsMs, fixedMs, stop().mostMs);
}
