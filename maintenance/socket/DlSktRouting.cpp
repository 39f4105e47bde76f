#include "DlSktRouting.h"

#include "DlMonTracer.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmUtiWatchdogAsynchFacadeC.h"

#include <atomic>

namespace {

const unsigned huntLimitMs = 10000;
const unsigned answerLimitMs = 30000;

// Both monitor processes may route; whichever hunts first stores.
std::atomic<unsigned> dlPrcProcId{0};
std::atomic<unsigned> socketEventHandlerId{0};

bool sendTo(std::atomic<unsigned>& kept, char const* name, void** signal)
{
    unsigned id = kept.load();
    if (id == 0) {
        id = OsLibDeviceSynchFacadeC::huntWithTmo(name, huntLimitMs);
        if (id == 0)
            return false;
        kept.store(id);
    }
    OsLibDeviceSynchFacadeC::send(signal, id);
    return true;
}

}  // namespace

bool sendSignalToDlPrcProc(void** signal) { return sendTo(dlPrcProcId, "dlPrcProc", signal); }

bool sendSignalToSocketEventhandlerProc(void** signal)
{
    return sendTo(socketEventHandlerId, "isSktEventHandlerProc", signal);
}

namespace {

SigRec* readable(SigRec* answer, unsigned int needed)
{
    if (answer == nullptr || OsLibDeviceSynchFacadeC::bufSize(&answer) >= needed)
        return answer;
    dlMonTrace(DlMonTracerApi, "socket answer 0x%04X of %u bytes dropped", answer->sigNo,
               OsLibDeviceSynchFacadeC::bufSize(&answer));
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return nullptr;
}

}  // namespace

SigRec* dlSktAwaitAnswer(unsigned int sigNo, unsigned int needed)
{
    SigRec* ping = OsLibDeviceSynchFacadeC::receiveSigIf(SmSigWdogCheck);
    if (ping != nullptr && !SmUtiWatchdogAsynchFacadeC::sendWdogConfirm(&ping))
        OsLibDeviceSynchFacadeC::freeBuf(&ping);
    return readable(OsLibDeviceSynchFacadeC::receiveSigTmo(answerLimitMs, sigNo), needed);
}

SigRec* dlSktAwaitAnswerUnlimited(unsigned int sigNo, unsigned int needed)
{
    return readable(OsLibDeviceSynchFacadeC::receiveSig(sigNo), needed);
}

void dlSktReport(char severity, unsigned short code, unsigned long long p1, unsigned long long p2,
                 unsigned long long p3)
{
    MaAllAsynchFacadeC::sendErrorReport(static_cast<MaSysSevEnuC::Values>(severity), code, 0, p1, p2, p3,
                                        ArNodeIdC());
}
