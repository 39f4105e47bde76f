#include "CrDspWaitingCallers.h"

CrDspWaitingCallersC& CrDspWaitingCallersC::instance()
{
    // Never destroyed: threads may still leave while the program ends.
    static auto* callers = new CrDspWaitingCallersC;
    return *callers;
}

void CrDspWaitingCallersC::enter(std::uint32_t number, unsigned caller)
{
    std::lock_guard<std::mutex> lock(myMutex);
    myWaiting[number] = WaitingS{caller, false, 1};
}

bool CrDspWaitingCallersC::leave(std::uint32_t number, unsigned& result)
{
    std::lock_guard<std::mutex> lock(myMutex);
    auto it = myWaiting.find(number);
    if (it == myWaiting.end()) return false;
    const bool served = it->second.served;
    result = it->second.result;
    myWaiting.erase(it);
    return served;
}

CrDspWaitingCallersC::ServingC::ServingC(std::uint32_t number, unsigned sender)
    : myLock(instance().myMutex)
{
    auto& waiting = instance().myWaiting;
    auto it = waiting.find(number);
    if (it == waiting.end() || it->second.caller != sender || it->second.served) return;
    it->second.served = true;
    myServed = &it->second.result;
}

void CrDspWaitingCallersC::ServingC::served(unsigned result)
{
    if (myServed != nullptr) *myServed = result;
}
