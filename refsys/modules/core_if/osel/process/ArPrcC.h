#pragma once
// Base of every process object: the receive-and-dispatch loop. The thread
// body builds the object on its stack and calls startup(), which never
// returns.

#include "HeapStr.h"

struct SigRec;
class ConstStr;

class ArPrcC {
public:
    explicit ArPrcC(ConstStr const& name);
    virtual ~ArPrcC();
    ArPrcC(ArPrcC const&) = delete;
    ArPrcC& operator=(ArPrcC const&) = delete;

    virtual void startup() = 0;
    // Returns with sig holding a received buffer, never null.
    virtual void receiveSig(SigRec*& sig);
    // A handler that keeps or sends the buffer leaves sig null; mainLoop
    // frees what is left.
    virtual void handleSig(SigRec*& sig);

    void mainLoop();

protected:
    char const* name() const { return name_.cstr(); }

private:
    HeapStr name_;
};
