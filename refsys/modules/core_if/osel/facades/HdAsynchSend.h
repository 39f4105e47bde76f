#pragma once
// Shared step of the asynchronous hardware facades: a cleared signal of
// size bytes, filled by the caller, sent by table entry; freed when it
// could not be sent.

#include "OsLibDeviceSynchFacadeC.h"
#include "OsLnhDeviceSynchFacadeC.h"

template <typename Record, typename Fill>
bool hdAsynchSend(OsLnhProcEnu proc, unsigned sigNo, unsigned size, Fill fill)
{
    auto* record = static_cast<Record*>(OsLibDeviceSynchFacadeC::allocSigClear(size, sigNo));
    if (record == nullptr) return false;
    fill(*record);
    auto* sig = reinterpret_cast<SigRec*>(record);
    return OsLnhDeviceSynchFacadeC::osLnhSend(&sig, proc, true);
}
