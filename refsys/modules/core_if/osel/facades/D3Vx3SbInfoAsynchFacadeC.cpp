#include "D3Vx3SbInfoAsynchFacadeC.h"

#include "MaAllAsynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include "SignalT.h"

#include <cstddef>

namespace {

enum : unsigned { isASystemBaseSigNo = 0x6404, isASystemBaseSize = 16, answerMs = 5000 };
const unsigned short noAnswerCode = 42171;

struct IsASystemBaseS {
    unsigned sigNo;
    unsigned char spare[8];
    SignalT<unsigned short> port;
    SignalT<unsigned char> which;
    SignalT<bool> isSystemBase;  // in the answer
};
static_assert(offsetof(IsASystemBaseS, port) == 12 && offsetof(IsASystemBaseS, isSystemBase) == 15, "the layout");

}  // namespace

bool D3Vx3SbInfoAsynchFacadeC::sendAndWaitIsASystemBase(SmPortReferenceC const& port, unsigned char which)
{
    auto* record =
        static_cast<IsASystemBaseS*>(OsLibDeviceSynchFacadeC::allocSigClear(isASystemBaseSize, isASystemBaseSigNo));
    if (record != nullptr) {
        record->port = static_cast<unsigned short>(port);
        record->which = which;
        auto* sig = reinterpret_cast<SigRec*>(record);
        OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_d3Vx3Proc, true);
    }
    SigRec* answer = OsLibDeviceSynchFacadeC::receiveSigTmo(answerMs, isASystemBaseSigNo);
    if (answer == nullptr || OsLibDeviceSynchFacadeC::bufSize(&answer) < sizeof(IsASystemBaseS)) {
        OsLibDeviceSynchFacadeC::freeBuf(&answer);
        MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, noAnswerCode, 0, static_cast<unsigned short>(port),
                                            which, 0, ArNodeIdC());
        return true;
    }
    const bool isSystemBase = reinterpret_cast<IsASystemBaseS*>(answer)->isSystemBase;
    OsLibDeviceSynchFacadeC::freeBuf(&answer);
    return isSystemBase;
}
