#pragma once
// The worker interface a control thread's select loop drives: the manager
// (kind 3) or a relay worker (kinds 4 and 5).

class RaloCtrlMainC;

class RaloCtrlWIfC {
public:
    virtual ~RaloCtrlWIfC() = default;
    // Set-up on the new thread; a failure sets the loop result to -1.
    virtual void SelIni(RaloCtrlMainC* own) = 0;
    // Fills the loop's read set, count and highest descriptor.
    virtual void SelSet(RaloCtrlMainC* own) = 0;
    // Handles ready descriptors; 1 ends the loop, 0 goes on.
    virtual int SelIsP(RaloCtrlMainC* own) = 0;
    // select came back without ready descriptors.
    virtual void SelIs0(RaloCtrlMainC* own) = 0;
    virtual void deleteThis() { delete this; }
};
