// Timers of the endpoints that come back to the switching process.

#include "CrSwiMgrC.h"

#include "CrAceDectC.h"
#include "CrAcsC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "SwitchAceDectTmoRec.h"
#include "SwitchAcsTmoRec.h"

#include <cstdio>

namespace {

// A timer whose object is gone is dropped with this line.
void traceLost(unsigned short objId)
{
    if (!CrSwiMgrC::tracingEnabled()) return;
    char text[80];
    snprintf(text, sizeof text, "Switch object of timeout not allocated, ObjId not found, objId:%03u", unsigned(objId));
    CrMonSwiMonAsynchFacadeC::sendSwiMgrError(HeapStr(text));
}

}  // namespace

void CrSwiMgrC::acsTimeout(SwitchAcsTmoRec* record) const
{
    CrAcsC* object = CrAcsC::ofTimer(record);
    if (object != nullptr) {
        object->timeout(record);
        return;
    }
    traceLost(record->objId);
}

void CrSwiMgrC::dectMuteTmo(SwitchAceDectTmoRec const* record) const
{
    auto* dect = dynamic_cast<CrAceDectC*>(CrAcsC::ofTimer(record->uniqueId, record->ace, record->objId));
    if (dect != nullptr) {
        dect->dectMute();
        return;
    }
    traceLost(record->objId);
}
