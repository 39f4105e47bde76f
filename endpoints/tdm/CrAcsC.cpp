#include "CrAcsC.h"

#include "CrAcsHooks.h"
#include "CrAcsTrace.h"
#include "SwitchAcsTmoRec.h"

#include "OsLibDeviceSynchFacadeC.h"

std::atomic<bool> CrAcsC::ourTracingEnabled{false};
unsigned short CrAcsC::ourId = 0;

namespace {

const unsigned short linkError = 20218;
const unsigned short maxLinks = 3;
const unsigned short undefinedId = 0xFFFF;

enum RecordEnu : unsigned {
    Created = 0,
    Deleted = 2,
    LinkedFirst = 22,
    UnlinkedFromOne = 25,
};

}  // namespace

CrAcsC::CrAcsC() : OsObjIdC(OsObjIdClassAcs, this)
{
    myId = ourId++;
    if (myId == undefinedId) myId = ourId++;
    cracs__hooks().country(myCountry);
    cracs__record(Created, myId);
}

CrAcsC::~CrAcsC()
{
    cancelToneTmo();
    if (myLinkCount != 0) cracs__report('E', linkError, myLinkCount);
    cracs__record(Deleted, myId);
}

bool CrAcsC::link(CrConErrorC& result)
{
    if (myLinkCount >= maxLinks) {
        cracs__aceError(id(), "Link aborted, already 3 objects linked");
        result.setError(CrConErrorC::TooManyLinks);
        cracs__report('E', linkError, myLinkCount);
        return false;
    }
    cracs__record(LinkedFirst + myLinkCount, id());
    ++myLinkCount;
    return true;
}

bool CrAcsC::unlink(CrConErrorC& result)
{
    if (myLinkCount == 0) {
        cracs__aceError(id(), "Unlink aborted, currently no objects linked ");
        cracs__report('E', linkError, 0);
        result.setError(CrConErrorC::NoLinkToUnlink);
        return false;
    }
    if (myLinkCount > maxLinks) {
        cracs__aceError(id(), "Unlink error, currently more than 2 objects linked");
        cracs__report('E', linkError, myLinkCount);
        result.setError(CrConErrorC::TooManyLinks);
        return false;
    }
    --myLinkCount;
    cracs__record(UnlinkedFromOne + myLinkCount, id());
    if (myLinkCount == 0) delete this;
    return true;
}

CrAcsC* CrAcsC::ofTimer(SwitchAcsTmoRec const* record)
{
    return ofTimer(record->uniqueId, record->acs, record->objId);
}

CrAcsC* CrAcsC::ofTimer(unsigned uniqueId, void const* address, unsigned short objId)
{
    auto* object = static_cast<CrAcsC*>(OsObjIdC::getObjPtr(OsObjIdClassAcs, uniqueId));
    if (object == nullptr || object != address || object->id() != objId) return nullptr;
    return object;
}

void CrAcsC::startToneTmo()
{
    const unsigned duration = myToneC.getDuration();
    cancelToneTmo();
    if (duration == 0) return;
    auto* record = static_cast<SwitchAcsTmoRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchAcsTmoRec), SwitchAcsTmoSig));
    if (record == nullptr) return;
    record->uniqueId = getUniquePerClassObjId();
    record->objId = id();
    record->connId = myOwnerConnId;
    record->acs = this;
    void* sig = record;
    OsLibDeviceSynchFacadeC::setTimeout(duration, &sig, &myTmo);
}

void CrAcsC::cancelToneTmo()
{
    if (!OsLibDeviceSynchFacadeC::tmoIdIsUndef(myTmo)) OsLibDeviceSynchFacadeC::cancelTimeout(&myTmo);
}

void CrAcsC::timeout(SwitchAcsTmoRec* record)
{
    const unsigned operation = record->sigNo & 0xFF;
    if (operation == 1) toneTmo();
}

void CrAcsC::toneTmo()
{
    myTmo = OseTmoCancelInfo{0, 0};
    myToneC.incrementPhase();
    const CrConTimeSlotC slot = myToneC.getTimeslot();
    if (!slot.isDefined()) return;
    CrConErrorC scratch;
    changeTone(scratch, slot, crDspAttenuationEnum(0));
    startToneTmo();
}
