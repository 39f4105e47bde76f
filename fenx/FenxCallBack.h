#pragma once
// The path from the library's thread to fenxContProc: the call-back writes
// the address of a call-back item into the pipe, fenxCallBackProc turns it
// into signal 0xDF22 to the container.

#include <atomic>

// One forwarded event; record is the pre-decoded copy (null for the UUID
// answer and the loss of the daemon).
struct CallbackS {
    unsigned short type;
    void* record;
};

// Signal 0xDF22: host order, inside the program only.
struct FenxCallBackEventS {
    unsigned sigNo;
    unsigned unused4;
    CallbackS* item;
};

extern int ourCallBackPipe[2];
extern std::atomic<bool> ourDWUPCOMStarted;
extern std::atomic<bool> ourDWUPCOMConnected;
// The thread id of fenxCallBackProc, 0 until it is created.
extern std::atomic<unsigned> ourCallBackProc;
extern unsigned fenxContProc_;

// Creates the pipe; false (reported 'E' 9002) when that fails.
bool fenxCreateCallBackPipe();
// Body of fenxCallBackProc.
void fenxCallBackProc();
// Releases an item and its record.
void fenxReleaseCallBackItem(CallbackS* item);

// The pre-decoded record of an answer, or null when the type has none.
void* fenxPreDecode(unsigned short type, unsigned char const* data);

// A "[FENX]" line on standard output (a newline is added when missing).
void fenxLog(char const* format, ...) __attribute__((format(printf, 1, 2)));
