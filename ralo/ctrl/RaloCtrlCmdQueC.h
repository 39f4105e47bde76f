#pragma once
// The manager's reply queue: copies of answer records, first in, first
// out, between the manager (writer) and the call-back thread (reader).
// Two holders share it; the last to let go destroys it.

#include "RaloCtrlCmdS.h"
#include "RaloObjIdC.h"
#include "RaloXOsSemaC.h"

struct RaloCtrlCmdQueEle {
    RaloCtrlCmdQueEle* newer;
    RaloCtrlCmdQueEle* older;
    RaloCtrlCmdBufS record;
};
static_assert(sizeof(RaloCtrlCmdQueEle) == 288, "queue element is 288 bytes");

class RaloCtrlCmdQueC : public RaloObjIdC {
public:
    RaloCtrlCmdQueC();

    // Appends a copy; 0.
    int write(const RaloCtrlCmdS* record);
    // Takes out the oldest element, or null; 0, 136 for a null argument.
    int readEle(RaloCtrlCmdQueEle** element);
    // 0; 191 for a null argument, 196 for a null element.
    int freeEle(RaloCtrlCmdQueEle** element);
    // Releases one holder.
    void unused();

private:
    ~RaloCtrlCmdQueC() override;

    int holders;
    RaloXOsSemaC sema;
    RaloCtrlCmdQueEle* oldest;
    RaloCtrlCmdQueEle* newest;
};
