#pragma once
// The driver process behind one synchronous hardware facade: found by name
// (a hunt of up to 1000 ms) and kept once found; not found, it is hunted
// again at the next call. Without it nothing is sent and the calls answer 0.

#include "HdHwioHwMessage.h"
#include "OsLnhProcEnu.h"

#include <atomic>

class HdHwioReceiverC {
public:
    HdHwioReceiverC(OsLnhProcEnu proc, HdHwioHwMessageServiceEnum service) : proc_(proc), service_(service) {}
    HdHwioReceiverC(HdHwioReceiverC const&) = delete;
    HdHwioReceiverC& operator=(HdHwioReceiverC const&) = delete;

    // The receiver's thread id, 0 when not found.
    unsigned find();

    // With answer: the driver's result.
    long long call(long method, unsigned long long a1 = 0, long a2 = 0, long a3 = 0, long a4 = 0, long a5 = 0,
                   long a6 = 0);
    // Without answer: the send's result.
    long long callNoAnswer(long method, long long a1 = 0, long a2 = 0, long a3 = 0, long a4 = 0, long a5 = 0,
                           long a6 = 0);
    // In-out arguments; false when there is no receiver (nothing changed).
    bool callInOut(long method, unsigned long long* a1, unsigned long long* a2, unsigned long long* a3,
                   unsigned long long* a4, unsigned long long* a5 = nullptr, unsigned long long* a6 = nullptr);

private:
    OsLnhProcEnu proc_;
    HdHwioHwMessageServiceEnum service_;
    std::atomic<unsigned> tid_{0};
};
