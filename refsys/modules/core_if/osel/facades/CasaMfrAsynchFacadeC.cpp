#include "CasaMfrAsynchFacadeC.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

#include "SignalT.h"

#include <cstddef>

namespace {

enum : unsigned { mfToneChangedSigNo = 0xD704, mfToneChangedSize = 16 };

struct MfToneChangedS {
    unsigned sigNo;
    unsigned char spare[4];
    SignalT<unsigned short> port;
    SignalT<unsigned short> first;
    SignalT<unsigned short> second;
};
static_assert(offsetof(MfToneChangedS, port) == 8 && offsetof(MfToneChangedS, second) == 12, "the layout");

}  // namespace

bool CasaMfrAsynchFacadeC::sendMfToneChanged(SmPortReferenceC const& port, unsigned short first,
                                             unsigned short second)
{
    auto* record =
        static_cast<MfToneChangedS*>(OsLibDeviceSynchFacadeC::allocSigClear(mfToneChangedSize, mfToneChangedSigNo));
    if (record == nullptr) return false;
    record->port = static_cast<unsigned short>(port);
    record->first = first;
    record->second = second;
    auto* sig = reinterpret_cast<SigRec*>(record);
    return OsLnhDeviceSynchFacadeC::osLnhSend(&sig, OsLnh_casaAllProc, true);
}
