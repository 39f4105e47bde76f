// System commands 0xCE01; the prepare commands wait for 0xCE02.

#include "SmAllAsynchFacadeC.h"

#include "OsLnhDeviceSynchFacadeC.h"
#include "SmFacadeRequest.h"
#include "SmServiceCmdSigS.h"

namespace {

const unsigned confirmLimitMs = 5000;

bool sendCommand(unsigned command)
{
    SmServiceCmdSigS* sig = SmAllAsynchFacadeC::allocServiceCmdSig(static_cast<SmCommandEnu>(command));
    if (sig == nullptr) return false;
    auto* request = reinterpret_cast<SigRec*>(sig);
    return OsLnhDeviceSynchFacadeC::osLnhSend(&request, OsLnh_smSysServerProc, true);
}

bool sendAndWaitConfirm(unsigned command)
{
    sendCommand(command);
    return SmReplyC(SmSigServiceCmdConfirm, confirmLimitMs).flag(8);
}

}  // namespace

SmServiceCmdSigS* SmAllAsynchFacadeC::allocServiceCmdSig(SmCommandEnu command)
{
    auto* sig = static_cast<SmServiceCmdSigS*>(OsLibDeviceSynchFacadeC::allocSig(sizeof(SmServiceCmdSigS), SmSigServiceCmd));
    if (sig != nullptr) sig->command = command;
    return sig;
}

bool SmAllAsynchFacadeC::sendFirstStart() { return sendCommand(0); }
bool SmAllAsynchFacadeC::sendExecuteEmergencyUpload() { return sendCommand(1); }
bool SmAllAsynchFacadeC::sendRestartCPU1() { return sendCommand(2); }
bool SmAllAsynchFacadeC::sendRestartCPU2() { return sendCommand(3); }
bool SmAllAsynchFacadeC::sendPreBarAllCards() { return sendCommand(4); }
bool SmAllAsynchFacadeC::sendExecuteFactoryMode() { return sendCommand(5); }
bool SmAllAsynchFacadeC::sendFanTest() { return sendCommand(6); }
bool SmAllAsynchFacadeC::sendShutdownCPU1() { return sendCommand(7); }
bool SmAllAsynchFacadeC::sendShutdownCPU2() { return sendCommand(8); }
bool SmAllAsynchFacadeC::sendShutdownAll() { return sendCommand(9); }
bool SmAllAsynchFacadeC::sendStartCPU2() { return sendCommand(10); }
bool SmAllAsynchFacadeC::sendSetDefaultIP() { return sendCommand(11); }
bool SmAllAsynchFacadeC::sendEnableFreeSystemAccess() { return sendCommand(12); }
bool SmAllAsynchFacadeC::sendDisableFreeSystemAccess() { return sendCommand(13); }
bool SmAllAsynchFacadeC::sendEnablePPPLANRouting() { return sendCommand(14); }
bool SmAllAsynchFacadeC::sendDisablePPPLANRouting() { return sendCommand(15); }
bool SmAllAsynchFacadeC::sendAndWaitPrepareRestartCPU1() { return sendAndWaitConfirm(17); }
bool SmAllAsynchFacadeC::sendAndWaitPrepareShutdownCPU1() { return sendAndWaitConfirm(18); }
bool SmAllAsynchFacadeC::sendAndWaitPrepareShutdownAll() { return sendAndWaitConfirm(19); }
bool SmAllAsynchFacadeC::sendHostRestartRequest() { return sendCommand(20); }
