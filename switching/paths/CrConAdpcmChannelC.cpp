#include "CrConAdpcmChannelC.h"

#include "CrConErrorC.h"
#include "CrConH8mTimeSlotAdminC.h"

namespace {

const CrConErrorC::SwitchingError noAdpcmTimeslots = CrConErrorC::SwitchingError(32);

void giveBackOnce(CrConTimeSlotC& lowHalf, CrConTimeSlotC& highHalf)
{
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    if (lowHalf.isDefined() && admin != nullptr) admin->free(CrConTimeSlotC(lowHalf.highway(), lowHalf.slot()));
    lowHalf.setUndefined();
    highHalf.setUndefined();
}

}  // namespace

CrConAdpcmChannelC::CrConAdpcmChannelC(unsigned connId)
{
    CrConErrorC scratch;
    allocate(scratch, connId);
}

CrConAdpcmChannelC::~CrConAdpcmChannelC()
{
    if (myRightToLeftTimeslot.isDefined()) {
        if (!myLeftToRightTimeslot.isDefined()) crConChannelReport(0, 0, 0);
        giveBackOnce(myRightToLeftTimeslot, myLeftToRightTimeslot);
    }
}

bool CrConAdpcmChannelC::allocate(CrConErrorC& result, unsigned connId)
{
    if (myRightToLeftTimeslot.isDefined()) crConChannelReport(0, 0, 0);
    if (myLeftToRightTimeslot.isDefined()) crConChannelReport(0, 0, 0);
    // A slot still held would be lost once overwritten.
    giveBackOnce(myRightToLeftTimeslot, myLeftToRightTimeslot);
    CrConH8mTimeSlotAdminC* admin = crConH8mTimeSlotAdminP.load();
    if (admin == nullptr || !admin->allocate(result, myRightToLeftTimeslot)) {
        result.setError(noAdpcmTimeslots);
        return false;
    }
    myConnectionId = connId;
    myLeftToRightTimeslot = myRightToLeftTimeslot;
    myRightToLeftTimeslot.setNibble(CrConTimeSlotC::ModeLow);
    myLeftToRightTimeslot.setNibble(CrConTimeSlotC::ModeHigh);
    return true;
}

void CrConAdpcmChannelC::free(unsigned connId)
{
    if (!myRightToLeftTimeslot.isDefined()) crConChannelReport(0, 0, 0);
    if (!myLeftToRightTimeslot.isDefined()) crConChannelReport(0, 0, 0);
    checkOwner(connId);
    myConnectionId = 0;
    giveBackOnce(myRightToLeftTimeslot, myLeftToRightTimeslot);
}

void CrConAdpcmChannelC::move(unsigned, CrConChannelC&) {}
