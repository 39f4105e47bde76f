// The start of the proxy's environment: it makes the manager thread, so it
// lives with the control threads rather than with the rest of RaloEnvC.

#include "RaloEnvC.h"

#include "RaloCtrlC.h"
#include "RaloCtrlMainC.h"
#include "RaloXOsLinSigHndC.h"

int RaloEnvC::Init(RaloCtrlThreadStartFunc threadStartFunction) {
    RaloXOsLinSigHndC::installHandler();
    trace(__FILE__, __LINE__, RaloEnvTraceIn,
          "=== inside ralo start =========================================================");
    trace(__FILE__, __LINE__, RaloEnvTraceIn, "threadStartFunction=0x%016lX",
          reinterpret_cast<unsigned long>(threadStartFunction));
    trace(__FILE__, __LINE__, RaloEnvTraceNM, "RaloEnvC::init");
    const unsigned mask = getProcessAffinityMask();
    if (!IamRoot()) trace(__FILE__, __LINE__, RaloEnvTraceEx, "can work only as user=root!");
    trace(__FILE__, __LINE__, RaloEnvTraceIn, "ProcessAffinityMask=0x%08X", mask);
    if (RaloCtrlMainC::getWorkerFactory(RaloCtrlMainTypeManager) == nullptr) {
        // A manager thread without its worker side would end the program.
        trace(__FILE__, __LINE__, RaloEnvTraceEr, "RaloEnvC::init no manager kind registered");
        RaloCtrlManagerCtrl = nullptr;
        return -1;
    }
    auto* manager = new RaloCtrlMainC(RaloCtrlMainTypeManager);
    if (manager->getInitResult() != 0) {
        delete manager;
        RaloCtrlManagerCtrl = nullptr;
        return -1;
    }
    RaloCtrlManagerCtrl = manager;
    setFuncPtr(threadStartFunction);
    manager->setThreadStartFunc(threadStartFunction);
    if (manager->RaloCtrlMainThreadOpen() != 0) {
        // No manager came up: the control interface answers as without one.
        trace(__FILE__, __LINE__, RaloEnvTraceEr, "RaloEnvC::init manager thread did not start");
        delete manager;
        RaloCtrlManagerCtrl = nullptr;
        return -1;
    }
    return 0;
}

bool RaloEnvC::Start() {
    Init(createThread);
    RaloCtrlC::OpenQueue();
    return true;
}
