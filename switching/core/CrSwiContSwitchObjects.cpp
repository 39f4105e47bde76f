// Requests about switch objects (0x6C01 to 0x6C04) and the switch monitor's
// dumps (0x6E07 to 0x6E09).

#include "CrSwiContC.h"

#include "CrSwiContTrace.h"
#include "CrSwiSwiObjContainerC.h"
#include "SwitchObjectRecords.h"
#include "SwitchRecords.h"

#include "OsLibDeviceSynchFacadeC.h"
#include "SwitchMonRecords.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace {

// A record shorter than its layout is not executed.
bool wholeObjectRequest(SigRec* sig, unsigned size, CrConErrorC& result)
{
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) >= size) return true;
    result.setError(CrConErrorC::InternalError);
    return false;
}

template <typename T>
T hostField(SigRec* sig, unsigned offset)
{
    T value;
    memcpy(&value, reinterpret_cast<unsigned char*>(sig) + offset, sizeof value);
    return value;
}

}  // namespace

void CrSwiContC::switchObjectAlloc(SigRec*& sig)
{
    CrConErrorC result;
    if (wholeObjectRequest(sig, sizeof(SwitchObjectAllocRec), result)) {
        auto* request = reinterpret_cast<SwitchObjectAllocRec*>(sig);
        // The name ends at its NUL or at the end of what arrived.
        const size_t room = OsLibDeviceSynchFacadeC::bufSize(&sig) - switchObjectAllocFixedSize;
        const std::string name(request->name, strnlen(request->name, room));
        const SmPortReferenceC portRef(request->portRef);
        const unsigned channel = request->channel;
        if (!mySwiMgr.allocateSwitchObject(result, portRef, channel, SmPortInterfaceTypeC(request->portType),
                                           request->country, request->param, name.empty() ? nullptr : name.c_str(),
                                           request->allocFlag)) {
            result.setRequest(CrConErrorC::ObjectAlloc);
            result.setPortRefChannel1(portRef, channel);
            if (result.getError() == CrConErrorC::NoError) result.setError(CrConErrorC::InternalError);
        }
    } else {
        result.setRequest(CrConErrorC::ObjectAlloc);
    }
    if (result.getError() != CrConErrorC::NoError && CrSwiMgrC::tracingEnabled()) reportError(result);
    answerFailure(sig, result, false);
}

void CrSwiContC::switchObjectCommand(SigRec*& sig)
{
    CrConErrorC result;
    const bool share = sig->sigNo == SwitchObjectShareSig;
    result.setRequest(share ? CrConErrorC::ObjectShare : CrConErrorC::ObjectFree);
    if (wholeObjectRequest(sig, sizeof(SwitchObjectCmdRec), result)) {
        auto* request = reinterpret_cast<SwitchObjectCmdRec*>(sig);
        const SmPortReferenceC portRef(request->portRef);
        const unsigned channel = request->channel;
        bool done;
        if (share) {
            done = request->portRef2 == request->portRef && mySwiMgr.shareSwitchObject(result, portRef, channel);
            if (!done) {
                result.setPortRefChannel1(portRef, channel);
                result.setPortRefChannel2(SmPortReferenceC(request->portRef2), request->channel2);
            }
        } else {
            done = mySwiMgr.freeSwitchObject(result, portRef, channel);
        }
        if (!done) {
            result.setRequest(share ? CrConErrorC::ObjectShare : CrConErrorC::ObjectFree);
            if (result.getError() == CrConErrorC::NoError) result.setError(CrConErrorC::InternalError);
        }
    }
    if (result.getError() != CrConErrorC::NoError && CrSwiMgrC::tracingEnabled()) reportError(result);
    answerFailure(sig, result, true);
}

void CrSwiContC::switchObjectBChannelInfo(SigRec*& sig)
{
    CrConErrorC result;
    result.setRequest(CrConErrorC::ObjectSetBChannelInfo);
    if (wholeObjectRequest(sig, sizeof(SwitchObjectDestRec), result)) {
        auto* request = reinterpret_cast<SwitchObjectDestRec*>(sig);
        const SmPortReferenceC portRef(request->portRef);
        const auto channel = static_cast<unsigned short>(request->channel);
        if (!mySwiMgr.setBChannelInfo(result, request->handsetId, request->bChannelInfo, portRef, channel)) {
            result.setRequest(CrConErrorC::ObjectSetBChannelInfo);
            result.setPortRefChannel1(portRef, channel);
            if (result.getError() == CrConErrorC::NoError) result.setError(CrConErrorC::InternalError);
        }
    }
    if (result.getError() != CrConErrorC::NoError && CrSwiMgrC::tracingEnabled()) reportError(result);
    answerFailure(sig, result, true);
}

void CrSwiContC::handleSwitchMonRequest(SigRec*& sig)
{
    switch (sig->sigNo) {
    case SwitchMonDumpConnectionsSig:
        if (crswi__holds(sig, offsetof(SwitchMonDumpRequestS, id) + 4))
            mySwiMgr.dumpConnection(hostField<unsigned>(sig, offsetof(SwitchMonDumpRequestS, id)));
        break;
    case SwitchMonDumpConnectionIdsSig: mySwiMgr.dumpConnectionId(); break;
    case SwitchMonDumpObjectsSig:
        if (!crswi__holds(sig, offsetof(SwitchMonDumpRequestS, id) + 2)) break;
        CrSwiSwiObjContainerC::getInstance().dumpObject(hostField<unsigned short>(sig, offsetof(SwitchMonDumpRequestS, id)));
        mySwiMgr.dumpAnalogObject();
        break;
    case SwitchMonChangeReceiveTsSig: changeReceivingTS(sig); break;
    default:
        reportUnknownSignalMinor(SwitchMonFamily, static_cast<unsigned short>(switchOperationOf(sig->sigNo)));
        break;
    }
}
