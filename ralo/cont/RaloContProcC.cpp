#include "RaloContProcC.h"

#include "RaloContC.h"
#include "RaloContState.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "ConstStr.h"

unsigned raloContProc_ = 0;

namespace {

const unsigned short codeCleanupRefused = 7002;

}  // namespace

RaloContProcC::RaloContProcC() : ArPrcContainerC(ConstStr("raloContProc")) {}

RaloContProcC::~RaloContProcC() = default;

void RaloContProcC::handleSig(SigRec*& sig)
{
    if (cont_ != nullptr && cont_->handleSig(sig)) return;
    if (sig != nullptr) ArPrcWatchDogC::handleSig(sig);
}

void RaloContProcC::init() {}

void RaloContProcC::prelude() { cont_ = new RaloContC(); }

void raloContProc()
{
    OsLibDeviceSynchFacadeC::createStrings4orbalinbuild("ralo");
    if (OsLibDeviceSynchFacadeC::registerThreadCleanupHandler(raloStop) == 0) {
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, codeCleanupRefused, 0, 0, 0, 0, ArNodeIdC());
    }
    RaloContProcC process;
    process.startup();
}
