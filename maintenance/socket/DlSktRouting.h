#pragma once
// Routes to the exchange's socket processes, and the wait for their answers.

struct SigRec;

// Each hunts its process once (10 s limit, again after a failed hunt) and
// keeps its identifier. True when sent (the send takes the buffer); false,
// the buffer left with the caller, when the process is not found.
bool sendSignalToDlPrcProc(void** signal);
bool sendSignalToSocketEventhandlerProc(void** signal);

// Answers one pending watchdog ping, then waits up to 30000 ms for the
// answer number; null when none came. An answer shorter than needed bytes
// is dropped with a trace line and counts as none.
SigRec* dlSktAwaitAnswer(unsigned int sigNo, unsigned int needed);
// Waits for the answer number without limit and without the watchdog step.
SigRec* dlSktAwaitAnswerUnlimited(unsigned int sigNo, unsigned int needed);

// An error report of the socket layer.
void dlSktReport(char severity, unsigned short code, unsigned long long p1, unsigned long long p2,
                 unsigned long long p3);
