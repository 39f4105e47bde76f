#pragma once
// Master time: the offset of this node's clock to the master's, measured by
// a ping-pong of 0x9000 between the "maSynProc" processes of a satellite and
// of the master. brol runs no such process; it only asks with synchronise.

#include "MaSynSigStruct.h"

#include "ArPrcWatchDogC.h"

class MaSynProcC : public ArPrcWatchDogC {
public:
    static char const* const MaSynProcName;
    static constexpr unsigned int answerLimitMs = 30000;
    static constexpr unsigned int maxPasses = 3;

    MaSynProcC();

    void handleSig(SigRec*& sig) override;
    static void stampTimes(MaSynSigStruct*& sig);
    static void calculateOffset(MaSynSigStruct*& sig);
    static unsigned int calculateRoundTrip(unsigned int start, unsigned int end);
    static double getStandardError(unsigned int const* values, unsigned int count, double& mean);

    // One measurement from the calling thread; true for an accurate result.
    static bool synchronise(unsigned int& standardError, unsigned int& offset, MaSynSignEnum& sign);
};

// The process body.
void maSynProc();
