#include "CrWplAnswers.h"

#include "CrSwiThreads.h"
#include "CrWplSignals.h"

#include "OsLibDeviceSynchFacadeC.h"

void crwpl__send(void* sig, unsigned to)
{
    if (OsLibDeviceSynchFacadeC::send(&sig, to) != 1 && sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
}

void crwpl__answerSwitching(unsigned sigNo, unsigned short portRef, unsigned short channel, unsigned value)
{
    auto* answer =
        static_cast<WavePlayerResultRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(WavePlayerResultRec), sigNo));
    answer->portRef = portRef;
    answer->channel = channel;
    answer->value = value;
    crwpl__send(answer, crSwiContProc_);
}
