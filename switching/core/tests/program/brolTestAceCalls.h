#pragma once
// The test program's calls of in-band functions on real endpoints.

struct SigRec;

// Runs the call of an aceCallSig line and prints its outcome.
void broltest__aceCall(SigRec* sig);
