#include "CrConChannelC.h"

#include "CrConErrorC.h"
#include "CrConH8mTimeSlotAdminC.h"
#include "MaAllAsynchFacadeC.h"

void crConChannelReport(unsigned p1, unsigned p2, unsigned p3)
{
    MaAllAsynchFacadeC::sendErrorReport(MaSysSevEnuC::Error, 20218, 0, p1, p2, p3, ArNodeIdC());
}

namespace {

bool takeSlot(CrConErrorC& result, CrConTimeSlotC& slot)
{
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    if (admin == nullptr) {
        result.setError(CrConErrorC::NoPcmTimeslots);
        slot.setUndefined();
        return false;
    }
    return admin->allocate(result, slot);
}

void giveBack(CrConTimeSlotC& slot)
{
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    if (slot.isDefined() && admin != nullptr) admin->free(slot);
    slot.setUndefined();
}

}  // namespace

// The id comes with the slots: a failed allocation leaves no channel that
// looks defined without any.
CrConChannelC::CrConChannelC(unsigned connId)
{
    CrConErrorC scratch;
    allocate(scratch, connId);
}

CrConChannelC::~CrConChannelC() { releaseSlots(); }

void CrConChannelC::releaseSlots()
{
    giveBack(myRightToLeftTimeslot);
    giveBack(myLeftToRightTimeslot);
}

bool CrConChannelC::allocate(CrConErrorC& result, unsigned connId)
{
    const bool held = myRightToLeftTimeslot.isDefined() || myLeftToRightTimeslot.isDefined();
    if (myRightToLeftTimeslot.isDefined()) crConChannelReport(0, 0, 0);
    if (myLeftToRightTimeslot.isDefined()) crConChannelReport(0, 0, 0);
    // Slots still held would be lost once overwritten.
    if (held) releaseSlots();
    if (!takeSlot(result, myRightToLeftTimeslot)) return false;
    if (!takeSlot(result, myLeftToRightTimeslot)) {
        giveBack(myRightToLeftTimeslot);
        return false;
    }
    myConnectionId = connId;
    return true;
}

bool CrConChannelC::allocateEnd(CrConErrorC& result, unsigned connId, CrConTimeSlotC& slot)
{
    if (slot.isDefined() || (myConnectionId != 0 && myConnectionId != connId)) {
        crConChannelReport(0, 0, 0);
        return false;
    }
    if (!takeSlot(result, slot)) return false;
    myConnectionId = connId;
    return true;
}

bool CrConChannelC::allocateLeftChannelEnd(CrConErrorC& result, unsigned connId)
{
    return allocateEnd(result, connId, myLeftToRightTimeslot);
}

bool CrConChannelC::allocateRightChannelEnd(CrConErrorC& result, unsigned connId)
{
    return allocateEnd(result, connId, myRightToLeftTimeslot);
}

bool CrConChannelC::adoptEnd(unsigned connId, CrConTimeSlotC const& given, CrConTimeSlotC& slot)
{
    if (slot.isDefined() || (myConnectionId != 0 && myConnectionId != connId)) {
        crConChannelReport(0, 0, 0);
        return false;
    }
    slot = given;
    myConnectionId = connId;
    return true;
}

bool CrConChannelC::setLeftChannelEnd(unsigned const& connId, CrConTimeSlotC const& slot)
{
    return adoptEnd(connId, slot, myLeftToRightTimeslot);
}

bool CrConChannelC::setRightChannelEnd(unsigned const& connId, CrConTimeSlotC const& slot)
{
    return adoptEnd(connId, slot, myRightToLeftTimeslot);
}

bool CrConChannelC::set(unsigned const& connId, CrConTimeSlotC const& leftWrites, CrConTimeSlotC const& rightWrites)
{
    if (isDefined()) return false;
    myConnectionId = connId;
    myLeftToRightTimeslot = leftWrites;
    myRightToLeftTimeslot = rightWrites;
    return true;
}

void CrConChannelC::checkOwner(unsigned connId) const
{
    if (myConnectionId != connId) crConChannelReport(myConnectionId, connId, 0);
}

void CrConChannelC::free(unsigned connId)
{
    releaseSlots();
    checkOwner(connId);
    myConnectionId = 0;
}

void CrConChannelC::freeEnd(unsigned connId, CrConTimeSlotC& slot, CrConTimeSlotC const& other)
{
    checkOwner(connId);
    giveBack(slot);
    if (!other.isDefined()) myConnectionId = 0;
}

void CrConChannelC::freeLeftChannelEnd(unsigned connId)
{
    freeEnd(connId, myLeftToRightTimeslot, myRightToLeftTimeslot);
}

void CrConChannelC::freeRightChannelEnd(unsigned connId)
{
    freeEnd(connId, myRightToLeftTimeslot, myLeftToRightTimeslot);
}

void CrConChannelC::setUndefLeftChannelEnd(unsigned connId)
{
    checkOwner(connId);
    myLeftToRightTimeslot.setUndefined();
}

void CrConChannelC::setUndefRightChannelEnd(unsigned connId)
{
    checkOwner(connId);
    myRightToLeftTimeslot.setUndefined();
}

void CrConChannelC::move(unsigned connId, CrConChannelC& target)
{
    if (!myRightToLeftTimeslot.isDefined()) crConChannelReport(0, 0, 0);
    if (!myLeftToRightTimeslot.isDefined()) crConChannelReport(0, 0, 0);
    checkOwner(connId);
    if (&target == this) return;
    target.myConnectionId = myConnectionId;
    target.myRightToLeftTimeslot = myRightToLeftTimeslot;
    target.myLeftToRightTimeslot = myLeftToRightTimeslot;
    myConnectionId = 0;
    myRightToLeftTimeslot.setUndefined();
    myLeftToRightTimeslot.setUndefined();
}

CrConChannelEndC CrConChannelC::leftChannelEnd() const
{
    return CrConChannelEndC(myConnectionId, myRightToLeftTimeslot, myLeftToRightTimeslot);
}

CrConChannelEndC CrConChannelC::rightChannelEnd() const
{
    return CrConChannelEndC(myConnectionId, myLeftToRightTimeslot, myRightToLeftTimeslot);
}
