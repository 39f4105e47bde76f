#include "CrAceDectDrvZ47C.h"

#include "CrAceDectC.h"
#include "CrAceHooks.h"
#include "CrAcsTrace.h"
#include "CrConErrorC.h"

#include <utility>

namespace {

const CrConErrorC::SwitchingError noAdpcmTimeslots = CrConErrorC::SwitchingError(32);

}  // namespace

CrAceDectDrvZ47C::CrAceDectDrvZ47C(CrAceDectC* ace) : CrAceDectDrvC(ace) {}

CrAceDectDrvZ47C::~CrAceDectDrvZ47C()
{
    active().resetPortandChannel();
    second().resetPortandChannel();
    CrConErrorC scratch;
    myDsp.freeResource(scratch);
    deallocConvChannel();
}

bool CrAceDectDrvZ47C::allocConvChannel(CrConErrorC& error)
{
    if (myConvHigh.isDefined()) return true;
    CrConTimeSlotC slot;
    if (!crace__hooks().h8mAllocate(error, slot)) {
        error.setError(noAdpcmTimeslots);
        cracs__aceError(myAce != nullptr ? myAce->id() : 0, "DspConnect failed, could not allocate conversion channel");
        error.setRollback(false);
        return false;
    }
    myConvLow = slot;
    myConvLow.setNibble(CrConTimeSlotC::ModeLow);
    myConvHigh = slot;
    myConvHigh.setNibble(CrConTimeSlotC::ModeHigh);
    return true;
}

bool CrAceDectDrvZ47C::deallocConvChannel()
{
    if (!myConvHigh.isDefined()) return true;
    crace__hooks().h8mFree(CrConTimeSlotC(myConvHigh.highway(), myConvHigh.slot()));
    myConvHigh.setUndefined();
    myConvLow.setUndefined();
    return true;
}

bool CrAceDectDrvZ47C::setRxTimeslot(CrConErrorC& error, CrConTimeSlotC const& slot)
{
    if (setTimeslot(error, slot, false)) return true;
    error.setError(CrConErrorC::InternalError);
    return false;
}

// The send direction's error stays as the failing step left it.
bool CrAceDectDrvZ47C::setTxTimeslot(CrConErrorC& error, CrConTimeSlotC const& slot)
{
    return setTimeslot(error, slot, true);
}

bool CrAceDectDrvZ47C::setTimeslot(CrConErrorC& error, CrConTimeSlotC const& slot, bool transmit)
{
    const unsigned short objId = myAce != nullptr ? myAce->id() : 0;
    bool& connected = transmit ? mySendConnected : myReceiveConnected;
    if (slot.nibble() != CrConTimeSlotC::ModeByte) {
        CrConErrorC scratch;
        if (transmit) {
            myDsp.disconnectTx(scratch);
            setAdpcmTx(slot);
        } else {
            myDsp.disconnectRx(scratch);
            setAdpcmRx(slot);
        }
        connected = true;
        return true;
    }
    if (!allocConvChannel(error)) {
        cracs__report('E', 20218, 0, 0, 0);
        cracs__aceError(objId, "SetTimeslot failed, the conversion channel was not valid");
        return false;
    }
    if (!myDsp.allocateResource(error)) {
        cracs__aceError(objId, "DspAlloc failed, could not allocate DSP Dect resource");
        releaseIfIdle();
        return false;
    }
    // The handset hears the channel's high half and says into its low half.
    const CrConTimeSlotC adpcm = transmit ? myConvLow : myConvHigh;
    const bool done = transmit ? setAdpcmTx(adpcm) && myDsp.connectTx(error, slot, adpcm, myPartnerType)
                               : setAdpcmRx(adpcm) && myDsp.connectRx(error, slot, adpcm, myPartnerType);
    if (!done) {
        if (transmit)
            resetAdpcmTx();
        else
            resetAdpcmRx();
        releaseIfIdle();
        return false;
    }
    connected = true;
    return true;
}

bool CrAceDectDrvZ47C::resetRxTimeslot(CrConErrorC& error)
{
    myDsp.disconnectRx(error);
    resetAdpcmRx();
    myReceiveConnected = false;
    if (!mySendConnected) releaseWhenIdle(error);
    return true;
}

bool CrAceDectDrvZ47C::resetTxTimeslot(CrConErrorC& error)
{
    myDsp.disconnectTx(error);
    resetAdpcmTx();
    mySendConnected = false;
    if (!myReceiveConnected) releaseWhenIdle(error);
    return true;
}

// A failed first connect would otherwise keep the channel and the DSP
// resource for a handset that uses neither.
void CrAceDectDrvZ47C::releaseIfIdle()
{
    if (mySendConnected || myReceiveConnected) return;
    CrConErrorC scratch;
    releaseWhenIdle(scratch);
}

void CrAceDectDrvZ47C::releaseWhenIdle(CrConErrorC& error)
{
    deallocConvChannel();
    myDsp.freeResource(error);
}

bool CrAceDectDrvZ47C::setAdpcmRx(CrConTimeSlotC const& slot)
{
    const bool first = active().setReadTimeslot(slot);
    if (!handoverState()) return first;
    const bool other = second().setReadTimeslot(slot);
    return first && other;
}

void CrAceDectDrvZ47C::resetAdpcmRx()
{
    active().resetReadTimeslot();
    if (handoverState()) second().resetReadTimeslot();
}

bool CrAceDectDrvZ47C::setAdpcmTx(CrConTimeSlotC const& slot) { return active().setWriteTimeslot(slot); }
void CrAceDectDrvZ47C::resetAdpcmTx() { active().resetWriteTimeslot(); }

bool CrAceDectDrvZ47C::setPortandChannel(SmPortReferenceC const& port, unsigned short channel)
{
    myState = 1;
    return active().setPortandChannel(port, channel);
}

bool CrAceDectDrvZ47C::resetPortandChannel()
{
    myState = 0;
    active().resetPortandChannel();
    second().resetPortandChannel();
    second().resetReadTimeslot();
    return second().resetWriteTimeslot();
}

bool CrAceDectDrvZ47C::set2ndPortandChannel(SmPortReferenceC const& port, unsigned short channel)
{
    reportIfUnassigned("set2ndPortandChannel failed, the state was not connected");
    myState = 2;
    const bool assigned = second().setPortandChannel(port, channel);
    const bool hearing = second().setReadTimeslot(active().getReadTimeslot());
    return assigned && hearing;
}

bool CrAceDectDrvZ47C::reset2ndPortandChannel()
{
    reportIfUnassigned("reset2ndPortandChannel failed, the state was not connectable");
    myState = 1;
    second().resetPortandChannel();
    const bool sending = second().resetWriteTimeslot();
    const bool hearing = second().resetReadTimeslot();
    return sending && hearing;
}

bool CrAceDectDrvZ47C::switchPort()
{
    reportIfUnassigned("switchPort failed, the state was not connectable");
    const CrConTimeSlotC uplink = active().getWriteTimeslot();
    myState = 3;
    const bool released = active().setWriteTimeslot(CrConTimeSlotC());
    std::swap(myActive, mySecond);
    const bool taken = active().setWriteTimeslot(uplink);
    return released && taken;
}

int CrAceDectDrvZ47C::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    return activePort().getH2MHighwayTimeslot(highway, slot);
}

void CrAceDectDrvZ47C::display() const
{
    activePort().display();
    myDsp.display();
}
