#pragma once
// A process played in the harness's own process (a test peer) takes the
// signals the harness sent it from the buffer pool they share: when the
// harness sends faster than the peer takes them (error reports, say), the
// pool fills over the inputs and ends the process, a fault of the harness's
// world and not of the code. The peer answers a probe, and signals from one
// process to another keep their order, so the answer says that the peer has
// taken everything sent before it.
#include "OsLibDeviceSynchFacadeC.h"

#include "testpeersprocess.h"

#include <cstdint>
#include <cstdlib>

inline uint32_t const fuzzProbeSigNo = 0x7F7F;

// The rule that makes a peer answer the probe.
inline TestPeerRuleS fuzzProbeRule()
{
    return {fuzzProbeSigNo, [](uint8_t const*, uint32_t) { return testpeers__bytes(fuzzProbeSigNo); }};
}

// The peer's process id, hunted once the harness is a process of the layer.
inline unsigned fuzzPeerOf(char const* name)
{
    unsigned const peer = OsLibDeviceSynchFacadeC::huntWithTmo(name, 10000);
    if (peer == 0) std::abort();
    return peer;
}

// Waits until the peer has taken what the harness's process sent it; a peer
// that does not answer within a minute leaves the harness's world broken.
inline void fuzzAwaitCaughtUp(unsigned peer)
{
    void* probe = OsLibDeviceSynchFacadeC::allocSig(4, fuzzProbeSigNo);
    if (probe == nullptr || OsLibDeviceSynchFacadeC::send(&probe, peer) == 0) std::abort();
    SigRec* answer = OsLibDeviceSynchFacadeC::receiveSigTmo(60000, fuzzProbeSigNo);
    if (answer == nullptr) std::abort();
    OsLibDeviceSynchFacadeC::freeBuf(reinterpret_cast<void**>(&answer));
}
