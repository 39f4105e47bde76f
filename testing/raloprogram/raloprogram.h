#pragma once
// The real ralo run as a child against the test's private kernel server,
// rooted in a directory of its own that is removed with it.

#include "testwait.h"

#include <string>
#include <sys/types.h>

class RaloProgramC {
public:
    RaloProgramC();
    ~RaloProgramC();  // kills it
    RaloProgramC(RaloProgramC const&) = delete;
    RaloProgramC& operator=(RaloProgramC const&) = delete;
    // Runs it and waits until it has started.
    bool start();
    // Waits until its workers run and it answers requests: later than
    // start(), and on a sanitized build later than a facade's reply limit.
    bool awaitServing(int limitMs = 30000) const;
    // SIGTERM and the exit status, -1 when it did not end within limitMs.
    int terminate(int limitMs = testwait__patienceMs);
    void kill();
    std::string ramlog() const;
    std::string out() const;
    const std::string& dir() const { return dir_; }

private:
    bool awaitLine(const std::string& text, int limitMs) const;

    std::string dir_;
    pid_t pid_ = -1;
};
