// Timers of the endpoints that come back to the switching process.

#include "CrSwiMgrC.h"

#include "CrAcsC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "SwitchAcsTmoRec.h"

#include <cstdio>

void CrSwiMgrC::acsTimeout(SwitchAcsTmoRec* record) const
{
    CrAcsC* object = CrAcsC::ofTimer(record);
    if (object != nullptr) {
        object->timeout(record);
        return;
    }
    if (!tracingEnabled()) return;
    char text[80];
    snprintf(text, sizeof text, "Switch object of timeout not allocated, ObjId not found, objId:%03u",
             unsigned(record->objId));
    CrMonSwiMonAsynchFacadeC::sendSwiMgrError(HeapStr(text));
}
