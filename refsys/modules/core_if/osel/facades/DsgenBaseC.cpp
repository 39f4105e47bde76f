#include "DsgenBaseC.h"

#include "OsLibDeviceSynchFacadeC.h"

DsgenBaseC::~DsgenBaseC() = default;
void DsgenBaseC::operator delete(void* p) { OsLibDeviceSynchFacadeC::sharedHeapFree(p); }
DsobjIface::~DsobjIface() = default;
DstrnIface::~DstrnIface() = default;
DslckIface::~DslckIface() = default;
DsblkIface::~DsblkIface() = default;
DstrnLog::~DstrnLog() = default;
