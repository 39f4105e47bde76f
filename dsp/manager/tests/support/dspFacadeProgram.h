#pragma once
// The facade test program (program/dspFacadeProgram.cpp) run beside the
// DSP manager's kernel server: its own root and ramlog, its calls made
// through a test's process.

#include "testpeersprocess.h"
#include "testwait.h"

#include <string>
#include <sys/types.h>

class DspFacadeProgramC {
public:
    DspFacadeProgramC();
    ~DspFacadeProgramC();  // ends the program, removes its root
    DspFacadeProgramC(const DspFacadeProgramC&) = delete;
    DspFacadeProgramC& operator=(const DspFacadeProgramC&) = delete;

    // Runs the program and starts its thread; false when it did not come up.
    bool start(RuvoLibEndpoint* me);
    // One call line; its answer line, empty when none came in limitMs.
    std::string call(const std::string& line, uint32_t limitMs = 40000);
    uint32_t thread() const { return thread_; }
    std::string ramlog() const;
    bool waitForRamlog(const std::string& text, int limitMs = testwait__patienceMs) const;

private:
    std::string root_;
    pid_t pid_ = -1;
    RuvoLibEndpoint* me_ = nullptr;
    uint32_t thread_ = 0;
};
