// The failure answer of the switch container and the requests it does not
// serve.

#include "CrSwiContC.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiContTrace.h"
#include "SwitchRecords.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>

void CrSwiContC::executeUnknownCommand(SigRec*& sig)
{
    CrConErrorC result;
    result.setRequest(CrConErrorC::UndefinedRequest);
    result.setError(CrConErrorC::UnknownSignalMinor);
    crswi__traceError("Command not implemented");
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Warning, 20165, 0, 0, 0, 0, ArNodeIdC());
    answerFailure(sig, result, true);
}

void CrSwiContC::answerFailure(SigRec* request, CrConErrorC& result, bool withNode, unsigned sigNo, unsigned at)
{
    if (result.getError() == CrConErrorC::NoError) return;
    auto* answer = static_cast<unsigned char*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchErrorRec), sigNo));
    if (answer == nullptr) return;
    if (withNode) result.setNodeId(CrSwiAsynchProxyC::getLocalNodeId());
    result.setCmdState(CrConnExecStateAnswered);
    CrConErrorS reply;
    CrConErrorC::setConErrorReply(reply, result);
    memcpy(answer + at, &reply, sizeof reply);
    OsLibDeviceSynchFacadeC::send(&answer, OsLibDeviceSynchFacadeC::sender(&request));
}
