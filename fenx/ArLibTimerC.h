#pragma once
// One-shot timer on the kernel's timeout service. Its expiry comes back to
// the starting process as signal 0x1200, which that process hands to
// ArLibTimerC::handleSig; the derived class supplies handleExpiry.

#include "oseltimeout.h"

struct SigRec;

enum : unsigned { ArLibTimerExpirySig = 0x1200 };

// The expiry signal: host order, inside one program only.
struct ArLibTimerExpiryS {
    unsigned sigNo;
    unsigned unused4;
    class ArLibTimerC* timer;
};

class ArLibTimerC {
public:
    explicit ArLibTimerC(unsigned valueMs);
    virtual ~ArLibTimerC();
    ArLibTimerC(ArLibTimerC const&) = delete;
    ArLibTimerC& operator=(ArLibTimerC const&) = delete;

    virtual void start();
    virtual void stop();
    virtual void handleExpiry() = 0;

    bool isRunning() const { return handle_.tmoId != 0; }
    unsigned getTimeoutValue() const { return valueMs_; }
    void setTimeoutValue(unsigned valueMs) { valueMs_ = valueMs; }
    void expired();

    // True, and the signal freed, for an expiry signal. Only an address of
    // a live timer of this program is acted on.
    static bool handleSig(SigRec*& sig);

private:
    unsigned valueMs_;
    OseTmoCancelInfo handle_{0, 0};
};
