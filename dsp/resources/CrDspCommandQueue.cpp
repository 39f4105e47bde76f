// A DSP's command queue: one command in flight, the others in order behind
// it, each in flight guarded by the response timer.

#include "CrDspDataC.h"

#include "CrDspResourceC.h"

#include "HdCmpDspDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include <atomic>

namespace {

// 0 stands for no command in flight.
std::atomic<unsigned long long> ourLastToken{0};

bool isCommand(SigRec const* sig) { return (sig->sigNo & 0xFF) == dspCommandOperation; }

}  // namespace

DspCommandRec* CrDspDataC::newCommand(unsigned char dspId) const
{
    auto* command =
        static_cast<DspCommandRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspCommandRec), DspCommandSig));
    if (command == nullptr) return nullptr;
    command->dspId = dspId;
    command->dspDevice = myDspHandle;
    command->token = ++ourLastToken;
    return command;
}

SigRec* CrDspDataC::newTimeoutSignal() const
{
    auto* tmo = static_cast<DspResponseTmoRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(DspResponseTmoRec), DspResponseTmoSig));
    if (tmo == nullptr) return nullptr;
    tmo->dspId = HdCmpDspDeviceSynchFacadeC::getDspId(myDspHandle);
    tmo->dspDevice = myDspHandle;
    return reinterpret_cast<SigRec*>(tmo);
}

bool CrDspDataC::sendDspSignal(SigRec*& sig)
{
    if (sig == nullptr) return true;
    if (commandOutstanding())
        myPending.push_back(sig);
    else
        sendOut(sig);
    sig = nullptr;
    return true;
}

void CrDspDataC::sendOut(SigRec*& sig)
{
    if (isCommand(sig)) {
        myOutstanding = reinterpret_cast<DspCommandRec*>(sig)->token;
        startTimer();
    }
    OsLnhDeviceSynchFacadeC::osLnhSend(&sig, myDspProcId, true);
}

void CrDspDataC::acknowledge(unsigned long long token)
{
    if (!commandOutstanding() || token != myOutstanding) return;
    myOutstanding = 0;
    // A signal that is no command (it carries no token) goes out in its
    // turn without holding the queue.
    while (!myPending.empty() && !commandOutstanding()) {
        SigRec* next = myPending.front();
        myPending.pop_front();
        sendOut(next);
    }
    if (!commandOutstanding()) stopTimer();
}

void CrDspDataC::startTimer()
{
    if (!OsLibDeviceSynchFacadeC::tmoIdIsUndef(myTmoInfo)) {
        OsLibDeviceSynchFacadeC::restartTimeout(&myTmoInfo, myResponseTmo);
        return;
    }
    if (myTmoSignal == nullptr) myTmoSignal = newTimeoutSignal();
    if (myTmoSignal == nullptr) return;
    void* sig = myTmoSignal;
    myTmoSignal = nullptr;
    OsLibDeviceSynchFacadeC::setTimeout(myResponseTmo, &sig, &myTmoInfo);
    if (sig != nullptr) myTmoSignal = static_cast<SigRec*>(sig);
}

void CrDspDataC::stopTimer()
{
    if (OsLibDeviceSynchFacadeC::tmoIdIsUndef(myTmoInfo)) return;
    OsLibDeviceSynchFacadeC::cancelTimeout(&myTmoInfo);
    reallocTimer();
}

void CrDspDataC::reallocTimer()
{
    myTmoInfo = OseTmoCancelInfo{0, 0};
    if (myTmoSignal == nullptr) myTmoSignal = newTimeoutSignal();
}

std::size_t CrDspDataC::dropCommands()
{
    stopTimer();
    const std::size_t dropped = myPending.size() + (commandOutstanding() ? 1 : 0);
    myOutstanding = 0;
    while (!myPending.empty()) {
        SigRec* sig = myPending.front();
        myPending.pop_front();
        OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
    return dropped;
}

void CrDspDataC::disableDsp()
{
    dropCommands();
    for (CrDspResourceC* resource : myAllPool.resources) disableResource(resource);
    myResourcesEnabled = false;
}

void CrDspDataC::enableDsp()
{
    for (CrDspResourceC* resource : myAllPool.resources) enableResource(resource);
    myResourcesEnabled = true;
}

void CrDspDataC::toneInitialisation()
{
    if (!(myDspType == CrDspTypeEnumC::Central) || myDspId != 0) return;
    DspCommandRec* command = newCommand(myDspId);
    if (command == nullptr) return;
    command->header = myLocalId == 0 ? 0x0874 : 0x0814;
    auto* sig = reinterpret_cast<SigRec*>(command);
    sendDspSignal(sig);
}
