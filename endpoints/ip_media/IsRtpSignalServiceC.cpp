#include "IsRtpSignalServiceC.h"

#include "OsLibDeviceSynchFacadeC.h"

// Cleared, so that the bytes no field covers carry nothing of the heap.
IsRtpSwitchingReqRec* IsRtpSignalServiceC::allocIsRtpSwitchingReqSig()
{
    return static_cast<IsRtpSwitchingReqRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(IsRtpSwitchingReqRec), IsRtpSwitchingReqSig));
}

IsT38SwitchingReqRec* IsRtpSignalServiceC::allocIsT38SwitchingReqSig()
{
    return static_cast<IsT38SwitchingReqRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(IsT38SwitchingReqRec), IsT38SwitchingReqSig));
}
