#include "ArPrcC.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include "ConstStr.h"

namespace {

const unsigned short codeUnexpectedSignal = 12;
// An empty receive means the kernel server is gone: try again slowly, so
// that neither the loop nor its reports run flat out.
const unsigned retryAfterFailedReceiveMs = 1000;

}  // namespace

ArPrcC::ArPrcC(ConstStr const& name) : name_(name) {}

ArPrcC::~ArPrcC() = default;

void ArPrcC::mainLoop()
{
    for (;;) {
        SigRec* sig = nullptr;
        receiveSig(sig);
        handleSig(sig);
        if (sig != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&sig);
    }
}

void ArPrcC::receiveSig(SigRec*& sig)
{
    while ((sig = OsLibDeviceSynchFacadeC::receiveAll()) == nullptr) {
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, codeUnexpectedSignal, 1, 0, 0, 0, ArNodeIdC());
        OsLibDeviceSynchFacadeC::delay(retryAfterFailedReceiveMs);
    }
}

void ArPrcC::handleSig(SigRec*& sig)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, codeUnexpectedSignal, 1, sig->sigNo,
                                        OsLibDeviceSynchFacadeC::sender(&sig),
                                        OsLibDeviceSynchFacadeC::getCurrentPid(), ArNodeIdC());
}
