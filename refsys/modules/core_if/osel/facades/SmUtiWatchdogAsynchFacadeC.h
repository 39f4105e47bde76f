#pragma once
// Supervision by the exchange's watchdog process "smUtiWdogProc": the
// request at a process's start and the answers to its checks.

struct SigRec;

enum : unsigned {
    SmSigWdogSupervisionReq = 0x1C03,
    SmSigWdogSupervisionAnswer = 0x1C04,
    SmSigWdogCheck = 0x1C07,
    SmSigWdogConfirm = 0x1C08,
};

class SmUtiWatchdogAsynchFacadeC {
public:
    // Waits until the watchdog process exists, then for its answer.
    static bool sendAndWaitWdogSupervisionReq();
    // Answers a 0x1C07 with 0x1C08; false (buffer left with the caller)
    // for any other signal.
    static bool sendWdogConfirm(SigRec** sig);
};
