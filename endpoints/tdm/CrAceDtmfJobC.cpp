#include "CrAceDtmfJobC.h"

#include "CrAceC.h"
#include "SwitchDtmfRecords.h"

#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

namespace {

// The DSP tone of a digit character; anything unknown sounds as '#'.
crDspToneEnum toneOf(char sign)
{
    if (sign >= '0' && sign <= '9') return crDspToneEnum(sign - '0');
    if (sign >= 'A' && sign <= 'D') return crDspToneEnum(10 + sign - 'A');
    if (sign >= 'a' && sign <= 'd') return crDspToneEnum(10 + sign - 'a');
    if (sign == '*') return crDspToneEnum(14);
    return crDspToneEnum(15);
}

// The request's digits, never beyond its buffer.
HeapStr digitsOf(SwitchDtmfRec* request)
{
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&request);
    const unsigned at = offsetof(SwitchDtmfRec, digits);
    if (size <= at) return HeapStr();
    const size_t length = strnlen(request->digits, size - at);
    return HeapStr(request->digits, static_cast<unsigned short>(length));
}

}  // namespace

CrAceDtmfJobC::CrAceDtmfJobC(CrAceC* owner) : myOwner(owner) {}

CrAceDtmfJobC::~CrAceDtmfJobC() { killJob(); }

int CrAceDtmfJobC::startJob(SwitchDtmfRec* request)
{
    if (myDigits) {
        myDigits->append(digitsOf(request));
        return Appended;
    }
    myDigits.reset(new HeapStr(digitsOf(request)));
    if (request->confirm) {
        myRequester = OsLibDeviceSynchFacadeC::sender(&request);
        myRequesterReference = request->requester;
    } else {
        myRequester = 0;
        myRequesterReference = 0;
    }
    myRequestTag = request->value;
    myPortRef = SmPortReferenceC(request->portRef);
    myChannel = request->channel;
    return sendSign();
}

int CrAceDtmfJobC::tmoExpired()
{
    myStepTimer = OseTmoCancelInfo{0, 0};
    return nextPhase();
}

void CrAceDtmfJobC::killJob()
{
    OsLibDeviceSynchFacadeC::cancelTimeout(&myStepTimer);
    myDigits.reset();
}

int CrAceDtmfJobC::nextPhase() { return myPhase == 1 ? stopSign() : sendSign(); }

void CrAceDtmfJobC::startTmo()
{
    auto* record =
        static_cast<SwitchDtmfTmoRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchDtmfTmoRec), DtmfJobTmoSig));
    if (record == nullptr) return;
    record->portRef = static_cast<unsigned short>(myPortRef);
    record->channel = myChannel;
    void* sig = record;
    OsLibDeviceSynchFacadeC::setTimeout(stepMs, &sig, &myStepTimer);
}

int CrAceDtmfJobC::sendSign()
{
    if (!myDigits || myDigits->isEmpty()) {
        if (myRequester != 0) {
            auto* done = static_cast<SwitchDtmfCompletedRec*>(
                OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchDtmfCompletedRec), DtmfJobCompletedSig));
            if (done != nullptr) {
                done->value = myRequestTag;
                done->portRef = static_cast<unsigned short>(myPortRef);
                done->channel = myChannel;
                done->requester = myRequesterReference;
                OsLibDeviceSynchFacadeC::send(&done, myRequester);
                if (done != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&done);
            }
        }
        myDigits.reset();
        return Done;
    }
    CrConErrorC scratch;
    CrConDtmfEnum outcome = CrConDtmfEnum(0);
    myOwner->startDtmfSign(scratch, outcome, toneOf((*myDigits)[0]));
    if (outcome == CrConDtmfDone) {
        myDigits->removeFirst(1);
        myPhase = 1;
    } else {
        myPhase = 2;
    }
    startTmo();
    return int(outcome);
}

int CrAceDtmfJobC::stopSign()
{
    CrConErrorC scratch;
    CrConDtmfEnum outcome = CrConDtmfEnum(0);
    myOwner->stopDtmfSign(scratch, outcome);
    startTmo();
    myPhase = outcome == CrConDtmfDone ? 2 : 1;
    return int(outcome);
}
