#include "FenxContProcC.h"

#include "FenxCallBack.h"
#include "FenxContC.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "ConstStr.h"

unsigned fenxContProc_ = 0;

namespace {

const unsigned short codeCleanupRefused = 9001;

void fenxStop() {}

}  // namespace

FenxContProcC::FenxContProcC() : ArPrcContainerC(ConstStr("fenxContProc")) {}

FenxContProcC::~FenxContProcC() = default;

void FenxContProcC::handleSig(SigRec*& sig)
{
    if (cont_ != nullptr && cont_->handleSig(sig)) return;
    if (sig != nullptr) ArPrcWatchDogC::handleSig(sig);
}

void FenxContProcC::init() {}

void FenxContProcC::prelude() { cont_ = new FenxContC(); }

void fenxContProc()
{
    OsLibDeviceSynchFacadeC::createStrings4orbalinbuild("fenx");
    if (OsLibDeviceSynchFacadeC::registerThreadCleanupHandler(fenxStop) == 0) {
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, codeCleanupRefused, 0, 0, 0, 0, ArNodeIdC());
    }
    FenxContProcC process;
    process.startup();
}
