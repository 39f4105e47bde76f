// Signals, receives, supervision, timeouts and processes: each a thin
// mapping onto the layer.

#include "OsLibDeviceSynchFacadeC.h"

#include "oselhunt.h"
#include "oselreceive.h"
#include "oselsignal.h"
#include "oselthread.h"
#include "oselthreadprio.h"

#include <cstring>

namespace {

const int32_t osLibNoLimit = -1;
const unsigned callingThread = 0xFFFFFFFF;

SigRec* asSig(void* buffer) { return static_cast<SigRec*>(buffer); }

// Threads of these names are not joined when the program stops.
bool isCancelledAtStop(char const* name)
{
    static char const* const names[] = {
        "dhcpsInit",         "socketIo_tcp/udp", "socketIo_listener", "dhcpsocketeventhandler",
        "fmgrInotifyListener", "fenxCallBackProc", "raloStopProc",    "raloCallBackProc",
        "pelkStopProc",      "pelkCallBackProc",
    };
    if (strncmp(name, "std_media_", 10) == 0) return true;
    for (char const* candidate : names) {
        if (strcmp(name, candidate) == 0) return true;
    }
    return false;
}

}  // namespace

void* OsLibDeviceSynchFacadeC::allocSig(unsigned size, unsigned signo)
{
    void* sig = osel_allocSig(size, signo);
    traceAllocMem(sig, size);
    return sig;
}

void* OsLibDeviceSynchFacadeC::allocSigClear(unsigned size, unsigned signo)
{
    void* sig = osel_allocSigClear(size, signo);
    traceAllocMem(sig, size);
    return sig;
}

void* OsLibDeviceSynchFacadeC::alloc(unsigned size) { return allocSig(size, 0); }

void* OsLibDeviceSynchFacadeC::allocClear(unsigned size) { return allocSigClear(size, 0); }

void* OsLibDeviceSynchFacadeC::allocCopy(void** sig) { return osel_allocCopyOfSig(sig); }

void OsLibDeviceSynchFacadeC::reallocSig(void** sig, unsigned size)
{
    traceFreeMem(*sig, 0);
    osel_reAllocSigBuffer(sig, size);
}

unsigned OsLibDeviceSynchFacadeC::bufSize(void** sig, bool) { return osel_sigSize(sig); }

unsigned OsLibDeviceSynchFacadeC::getClosestBufSize(unsigned size) { return size; }

void OsLibDeviceSynchFacadeC::freeBuf(void** sig)
{
    if (*sig != nullptr) traceFreeMem(*sig, 0);
    osel_freeSig(sig);
}

unsigned OsLibDeviceSynchFacadeC::send(void** sig, unsigned tid)
{
    traceSignal(sig, OsTrcEntryUndef, tid);
    // The layer answers 0 both when it sent and when it did not know tid;
    // only a sent buffer leaves the caller.
    const int result = osel_sendSigToThreadId(tid, sig);
    return result == 0 && *sig == nullptr ? 1 : 0;
}

unsigned OsLibDeviceSynchFacadeC::sender(void** sig) { return osel_sender(sig); }

SigRec* OsLibDeviceSynchFacadeC::receiveAll() { return asSig(osel_receiveAll()); }

SigRec* OsLibDeviceSynchFacadeC::receiveAllTmo(unsigned ms)
{
    return asSig(osel_receiveSigFromListWithTimeout(static_cast<int32_t>(ms), nullptr));
}

SigRec* OsLibDeviceSynchFacadeC::receiveAllIf() { return receiveAllTmo(0); }

SigRec* OsLibDeviceSynchFacadeC::receiveSig(unsigned signo) { return asSig(osel_receiveSig(signo)); }

SigRec* OsLibDeviceSynchFacadeC::receiveSigTmo(unsigned ms, unsigned signo)
{
    return asSig(osel_receiveSigWithTimeout(static_cast<int32_t>(ms), signo));
}

SigRec* OsLibDeviceSynchFacadeC::receiveSigIf(unsigned signo) { return receiveSigTmo(0, signo); }

SigRec* OsLibDeviceSynchFacadeC::receive(unsigned const* list)
{
    return asSig(osel_receiveSigFromListWithTimeout(osLibNoLimit, list));
}

SigRec* OsLibDeviceSynchFacadeC::receiveTmo(unsigned ms, unsigned const* list)
{
    return asSig(osel_receiveSigFromListWithTimeout(static_cast<int32_t>(ms), list));
}

SigRec* OsLibDeviceSynchFacadeC::receiveIf(unsigned const* list) { return receiveTmo(0, list); }

unsigned OsLibDeviceSynchFacadeC::attach(void** sig, unsigned tid) { return osel_attachToThreadId(tid, sig); }

void OsLibDeviceSynchFacadeC::detach(unsigned* ref) { osel_detach(ref); }

void OsLibDeviceSynchFacadeC::restore(void*) {}

void OsLibDeviceSynchFacadeC::setTimeout(unsigned ms, void** sig, OseTmoCancelInfo* info)
{
    osel_requestTimeout(ms, sig, info);
}

void OsLibDeviceSynchFacadeC::cancelTimeout(OseTmoCancelInfo* info)
{
    if (info->tmoId == 0) return;
    osel_cancelTimeout(info);
    info->sigNo = 0;
    info->tmoId = 0;
}

void OsLibDeviceSynchFacadeC::restartTimeout(OseTmoCancelInfo* info, unsigned ms) { osel_modifyTimeout(info, ms); }

bool OsLibDeviceSynchFacadeC::tmoIdIsUndef(OseTmoCancelInfo const& info) { return info.tmoId == 0; }

unsigned OsLibDeviceSynchFacadeC::getCurrentPid() { return osel_getThreadId(); }

unsigned OsLibDeviceSynchFacadeC::procType(unsigned tid)
{
    // The layer's lookup takes id 0 for the main thread; here it is no process.
    if (procIdIsUndef(tid)) return 0;
    switch (osel_getThreadType(tid)) {
    case oselThreadTypeStatic:
    case oselThreadTypeDynamic: return 1;
    case oselThreadTypePhantom: return 5;
    default: return 0;
    }
}

unsigned OsLibDeviceSynchFacadeC::getProcessId(char const* name) { return osel_getThreadIdFromName(name); }

bool OsLibDeviceSynchFacadeC::getProcessIdName(unsigned tid, char* buf)
{
    char name[oselThreadNameSize] = "";
    osel_getNameFromThreadId(tid, name);
    name[oselThreadNameSize - 1] = '\0';
    strcpy(buf, name);
    return true;
}

void OsLibDeviceSynchFacadeC::setProcessName(unsigned, char const*, bool) {}

void OsLibDeviceSynchFacadeC::deleteProcessName(unsigned) {}

int OsLibDeviceSynchFacadeC::getPrio(unsigned tid)
{
    return tid == callingThread ? osel_getPrioFromCallingThread() : osel_getPrioFromThread(tid);
}

unsigned OsLibDeviceSynchFacadeC::createProcess(PROCESS_TYPE, char const* name, void (*entry)(),
                                                unsigned long stackSize, unsigned char prio, unsigned timeSlice,
                                                unsigned block, OS_redir_entry* table, unsigned short, unsigned)
{
    const uint32_t termination = isCancelledAtStop(name) ? oselTerminationCancel : oselTerminationShutdown;
    return osel_createDynamicThread(name, entry, static_cast<uint32_t>(stackSize), prio, block, timeSlice, table,
                                    termination);
}

void OsLibDeviceSynchFacadeC::killProcess(unsigned tid) { osel_cancelDynamicThread(tid); }

unsigned OsLibDeviceSynchFacadeC::huntWithTmo(char const* name, unsigned ms)
{
    return osel_huntWithTimeout(name, static_cast<int32_t>(ms));
}

bool OsLibDeviceSynchFacadeC::huntWithoutTmo(char const* name, unsigned* tid, void** huntSig)
{
    if (huntSig == nullptr || *huntSig == nullptr) {
        const unsigned found = osel_hunt(name);
        if (tid != nullptr) *tid = found;
        return true;
    }
    osel_huntWithoutTimeout(name, huntSig);
    if (tid != nullptr) *tid = 0;
    return false;
}

unsigned OsLibDeviceSynchFacadeC::getProcQueueLen(unsigned) { return 0; }
