#include "CrDspRequest.h"

#include "CrDspInterfaceC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<std::uint32_t> ourRequestNumber{0};

std::uint32_t nextNumber()
{
    std::uint32_t number = ++ourRequestNumber;
    // 0 is what an unnumbered answer carries.
    while (number == 0) number = ++ourRequestNumber;
    return number;
}

}  // namespace

CrDspRequestC::CrDspRequestC(CrDspInterfaceActionEnu action, CrDspResourceIdC* id)
    : myRequest(static_cast<DspInterfaceRequestRec*>(
          OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspInterfaceRequestRec), DspInterfaceRequestSig)))
{
    if (myRequest == nullptr) return;
    myRequest->action = action;
    myRequest->resourceId = id;
}

CrDspRequestC::~CrDspRequestC()
{
    if (myRequest != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&myRequest);
}

bool CrDspRequestC::perform()
{
    const std::uint32_t number = nextNumber();
    myRequest->requestNumber = number;
    OsLibDeviceSynchFacadeC::send(&myRequest, crDspManProc_);
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(CrDspInterfaceC::answerLimitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        auto* answer = reinterpret_cast<DspInterfaceReplyRec*>(
            OsLibDeviceSynchFacadeC::receiveSigTmo(static_cast<unsigned>(left), DspInterfaceReplySig));
        if (answer == nullptr) return false;
        if (answer->sigNo != DspInterfaceReplySig) {  // the shutdown signal
            OsLibDeviceSynchFacadeC::freeBuf(&answer);
            return false;
        }
        const bool mine = OsLibDeviceSynchFacadeC::bufSize(&answer) >= sizeof(DspInterfaceReplyRec) &&
                          answer->requestNumber == number;
        const bool done = mine && answer->result == 0;
        if (!mine)
            OsLibDeviceSynchFacadeC::ramlogPrintf("CrDspInterfaceC: dropped an answer to an earlier request\n");
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
        if (mine) return done;
    }
}
