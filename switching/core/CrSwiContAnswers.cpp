// The failure answer of the switch container and the requests it does not
// serve.

#include "CrSwiContC.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiContTrace.h"
#include "SwitchRecords.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

void CrSwiContC::executeUnknownCommand(SigRec*& sig)
{
    CrConErrorC result;
    result.setRequest(CrConErrorC::UndefinedRequest);
    result.setError(CrConErrorC::UnknownSignalMinor);
    crswi__traceError("Command not implemented");
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 20165, 0, 0, 0, 0, ArNodeIdC());
    answerFailure(sig, result, true);
}

void CrSwiContC::answerFailure(SigRec* request, CrConErrorC& result, bool withNode)
{
    if (result.getError() == CrConErrorC::NoError) return;
    auto* answer =
        static_cast<SwitchErrorRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchErrorRec), SwitchErrorSig));
    if (answer == nullptr) return;
    if (withNode) result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
    result.setCmdState(CrConnExecStateAnswered);
    CrConErrorC::setConErrorReply(answer->result, result);
    OsLibDeviceSynchFacadeC::send(&answer, OsLibDeviceSynchFacadeC::sender(&request));
}
