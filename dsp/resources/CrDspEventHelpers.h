#pragma once
// What the handlers of a DSP's events share: the resource an event names
// and a fresh event record.

#include "CrDspResourceC.h"
#include "CrDspResourcePoolC.h"

#include "OsLibDeviceSynchFacadeC.h"

// The first resource of class T on the channel in the kind's pool.
template <typename T>
T* crDspOnChannel(CrDspResourcePoolC const& pool, unsigned short channel)
{
    for (CrDspResourceC* resource : pool.resources)
        if (auto* match = dynamic_cast<T*>(resource))
            if (match->getChannel() == channel) return match;
    return nullptr;
}

// A cleared event of its record's size; null when none could be had.
template <typename T>
T* crDspNewEvent(unsigned sigNo)
{
    return static_cast<T*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(T), sigNo));
}
