#pragma once
// One screen of a monitor's menu tree.

#include "HeapStr.h"

class MaMonitorC;

class MaMonScreenC {
public:
    explicit MaMonScreenC(char const* title) : myTitle(title) {}
    MaMonScreenC(MaMonScreenC const&) = delete;
    MaMonScreenC& operator=(MaMonScreenC const&) = delete;
    virtual ~MaMonScreenC() = default;

    virtual void show(MaMonitorC& session) = 0;
    // Fills reply and answers the next screen; null leaves the monitor.
    virtual MaMonScreenC* interpret(HeapStr const& line, HeapStr& reply) = 0;

    HeapStr title() const { return myTitle; }

private:
    HeapStr myTitle;
};
