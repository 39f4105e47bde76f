#include "ArPrcWatchDogC.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SmUtiWatchdogAsynchFacadeC.h"

#include "oselappname.h"

namespace {

const unsigned watchdogFamily = 0x1C;
const unsigned echoOperation = 3;
const unsigned short codeConfirmNotSent = 13;

}  // namespace

ArPrcWatchDogC::ArPrcWatchDogC(ConstStr const& name) : ArPrcC(name) {}

ArPrcWatchDogC::~ArPrcWatchDogC() = default;

void ArPrcWatchDogC::startup()
{
    OsLibDeviceSynchFacadeC::ramlogPrintf("PRC: ---> %s %s", name(),
                                          osLibUserMode() ? "(UserMode) wait for start up\n"
                                                          : "(SupervisorMode) wait for start up\n");
    ModTaskInitSignalRec* startSig = nullptr;
    waitForStartUp(startSig);
    OsLibDeviceSynchFacadeC::ramlogPrintf("PRC:      %s start init()\n", name());
    init();
    OsLibDeviceSynchFacadeC::ramlogPrintf("PRC:      %s end init()\n", name());
    confirmStartUp(startSig);
    OsLibDeviceSynchFacadeC::ramlogPrintf("PRC:      %s WDog Supervision requested for this process()\n", name());
    requestWDogSupervision();
    OsLibDeviceSynchFacadeC::ramlogPrintf("PRC:      %s start prelude()\n", name());
    prelude();
    OsLibDeviceSynchFacadeC::ramlogPrintf("PRC:      %s end prelude()\n", name());
    OsLibDeviceSynchFacadeC::ramlogPrintf("PRC: <--- %s enter mainLoop()\n", name());
    mainLoop();
}

void ArPrcWatchDogC::handleSig(SigRec*& sig)
{
    if (sig->sigNo >> 8 != watchdogFamily) {
        ArPrcC::handleSig(sig);
        return;
    }
    if ((sig->sigNo & 0xFF) == echoOperation) {
        const unsigned from = OsLibDeviceSynchFacadeC::sender(&sig);
        OsLibDeviceSynchFacadeC::send(&sig, from);
        return;
    }
    if (!SmUtiWatchdogAsynchFacadeC::sendWdogConfirm(&sig)) {
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, codeConfirmNotSent, 1, 0, 0, 0, ArNodeIdC());
    }
}

void ArPrcWatchDogC::init() {}

void ArPrcWatchDogC::prelude() {}

void ArPrcWatchDogC::requestWDogSupervision() const { SmUtiWatchdogAsynchFacadeC::sendAndWaitWdogSupervisionReq(); }

void ArPrcWatchDogC::waitForStartUp(ModTaskInitSignalRec*& sig)
{
    OsLibDeviceSynchFacadeC::setProcessName(OsLibDeviceSynchFacadeC::getCurrentPid(), name(), false);
    sig = reinterpret_cast<ModTaskInitSignalRec*>(OsLibDeviceSynchFacadeC::receiveSig(ArSigModTaskInit));
    if (sig != nullptr && OsLibDeviceSynchFacadeC::bufSize(&sig) >= sizeof(ModTaskInitSignalRec)) {
        setPbxStartupBehaviour(sig->startupType);
    }
}

void ArPrcWatchDogC::confirmStartUp(ModTaskInitSignalRec*& sig) const
{
    if (sig == nullptr) return;
    sig->sigNo = ArSigModTaskInitConfirm;
    const unsigned from = OsLibDeviceSynchFacadeC::sender(&sig);
    if (OsLibDeviceSynchFacadeC::send(&sig, from) == 0) OsLibDeviceSynchFacadeC::freeBuf(&sig);
}
