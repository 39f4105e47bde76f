#pragma once
// One endpoint's DTMF digit job: the digits go into its connection one at
// a time, 100 ms tone and 100 ms pause each, paced by a timeout that comes
// back to the switching process; the requester hears when the last digit
// is done. A digit that does not start, or a tone that does not stop, is
// tried again on the next step.

#include "HeapStr.h"
#include "oseltimeout.h"
#include "SmPortReferenceC.h"

#include <cstdint>
#include <memory>

class CrAceC;
struct SwitchDtmfRec;

class CrAceDtmfJobC {
public:
    // Results besides the outcome of the sign it started.
    enum : int { Appended = 4, Done = 5 };
    static constexpr unsigned stepMs = 100;

    explicit CrAceDtmfJobC(CrAceC* owner);
    CrAceDtmfJobC(CrAceDtmfJobC const&) = delete;
    CrAceDtmfJobC& operator=(CrAceDtmfJobC const&) = delete;
    virtual ~CrAceDtmfJobC();

    // The digits are read within the request's buffer only.
    int startJob(SwitchDtmfRec* request);
    int tmoExpired();
    void killJob();

private:
    int nextPhase();
    void startTmo();
    int sendSign();
    int stopSign();

    std::unique_ptr<HeapStr> myDigits;
    OseTmoCancelInfo myStepTimer{0, 0};
    std::uint32_t myPhase = 0;
    std::uint32_t myRequester = 0;
    std::uint32_t myRequesterReference = 0;
    CrAceC* myOwner;
    std::uint16_t myRequestTag = 0xFFFF;
    SmPortReferenceC myPortRef;
    std::uint32_t myChannel = 0;
};
