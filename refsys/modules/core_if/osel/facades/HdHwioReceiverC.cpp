#include "HdHwioReceiverC.h"

#include "OsLibDeviceSynchFacadeC.h"

#include "HeapStr.h"

namespace {

const unsigned huntMs = 1000;

}  // namespace

unsigned HdHwioReceiverC::find()
{
    unsigned tid = tid_.load();
    if (tid == 0) {
        tid = OsLibDeviceSynchFacadeC::huntWithTmo(HeapStr(osLnhGetProcName(proc_)).cstr(), huntMs);
        if (tid != 0) tid_.store(tid);
    }
    return tid;
}

long long HdHwioReceiverC::call(long method, unsigned long long a1, long a2, long a3, long a4, long a5, long a6)
{
    const unsigned tid = find();
    return tid == 0 ? 0 : hdHwioHwMessage(tid, service_, method, a1, a2, a3, a4, a5, a6);
}

long long HdHwioReceiverC::callNoAnswer(long method, long long a1, long a2, long a3, long a4, long a5, long a6)
{
    const unsigned tid = find();
    return tid == 0 ? 0 : hdHwioHwMessage_nowait(tid, service_, method, a1, a2, a3, a4, a5, a6);
}

bool HdHwioReceiverC::callInOut(long method, unsigned long long* a1, unsigned long long* a2, unsigned long long* a3,
                                unsigned long long* a4, unsigned long long* a5, unsigned long long* a6)
{
    const unsigned tid = find();
    if (tid == 0) return false;
    hdHwioHwMessage_ptr(tid, service_, static_cast<unsigned long long>(method), a1, a2, a3, a4, a5, a6);
    return true;
}
