// The path between an endpoint and a mixer party, chosen from the mixer's
// kind.

#include "CrAcmC.h"
#include "CrConConnPathAcmAnnouncementH8M8Bit.h"
#include "CrConConnPathAcmIntrusionH8M8Bit.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"

bool CrConConnPathC::evaluatePath(unsigned connId, CrAcmC* acm, unsigned char party, CrAceC* ace,
                                  CrConConnPathC*& path)
{
    switch (acm != nullptr ? acm->getAcsType() : CrAcsTypeNone) {
    case CrAcsTypeAnnouncement: path = new CrConConnPathAcmAnnouncementH8M8Bit(connId, party, acm, ace); return true;
    case CrAcsTypeConference: path = new CrConConnPathAcmH8M8Bit(connId, party, acm, ace); return true;
    case CrAcsTypeIntrusion:
    case CrAcsTypeSilentIntrusion: path = new CrConConnPathAcmIntrusionH8M8Bit(connId, party, acm, ace); return true;
    case CrAcsTypeCallWaiting: path = new CrConConnPathAcmCallWaitingH8M8Bit(connId, party, acm, ace); return true;
    default:
        if (connectionTracing()) CrMonSwiMonAsynchFacadeC::sendConError(connId, HeapStr("No path available"));
        return false;
    }
}
