#pragma once
// The front end's state shared by raloContProc and the call-back thread
// raloCallBackProc: one writer each at a time.

#include <atomic>

extern std::atomic<unsigned char> ourTavikMediaProxyStarted;
extern std::atomic<unsigned char> ourTavikMediaProxyStopped;
extern std::atomic<unsigned> raloCallBackProcUp;
extern std::atomic<unsigned> raloState;
extern std::atomic<unsigned> BrolProcId;
extern std::atomic<unsigned> RaloContPid;
// The call-back thread's process id: the only sender 0xE213 is taken from.
extern std::atomic<unsigned> RaloCallBackPid;

// Body of the call-back thread.
void raloCallBackProc();
// Clean-up handler of raloContProc: stops the proxy.
void raloStop();
