#include "CrDspRequest.h"

#include "CrDspInterfaceC.h"
#include "CrDspWaitingCallers.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>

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
    : CrDspRequestC(DspInterfaceRequestSig, sizeof(DspInterfaceRequestRec),
                    offsetof(DspInterfaceRequestRec, requestNumber))
{
    if (myRequest == nullptr) return;
    operator->()->action = action;
    operator->()->resourceId = id;
}

CrDspRequestC::CrDspRequestC(unsigned sigNo, unsigned size, unsigned numberOffset)
    : myRequest(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo)), myNumberOffset(numberOffset)
{
}

CrDspRequestC::~CrDspRequestC()
{
    if (myRequest != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&myRequest);
}

bool CrDspRequestC::perform()
{
    const std::uint32_t number = nextNumber();
    memcpy(static_cast<char*>(myRequest) + myNumberOffset, &number, sizeof number);
    CrDspWaitingCallersC& callers = CrDspWaitingCallersC::instance();
    callers.enter(number, OsLibDeviceSynchFacadeC::getCurrentPid());
    OsLibDeviceSynchFacadeC::send(&myRequest, crDspManProc_);
    awaitAnswer(number);
    // What the manager did counts, also when its answer came too late.
    unsigned result = 1;
    return callers.leave(number, result) && result == 0;
}

void CrDspRequestC::awaitAnswer(std::uint32_t number)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(CrDspInterfaceC::answerLimitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return;
        auto* answer = reinterpret_cast<DspInterfaceReplyRec*>(
            OsLibDeviceSynchFacadeC::receiveSigTmo(static_cast<unsigned>(left), DspInterfaceReplySig));
        if (answer == nullptr) return;
        if (answer->sigNo != DspInterfaceReplySig) {  // the shutdown signal
            OsLibDeviceSynchFacadeC::freeBuf(&answer);
            return;
        }
        const bool mine = OsLibDeviceSynchFacadeC::bufSize(&answer) >= sizeof(DspInterfaceReplyRec) &&
                          answer->requestNumber == number;
        if (mine) myAnswer = *answer;
        else
            OsLibDeviceSynchFacadeC::ramlogPrintf("CrDspInterfaceC: dropped an answer to an earlier request\n");
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
        if (mine) return;
    }
}
