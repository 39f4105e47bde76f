#include "CrAceDectDspC.h"

#include "CrAceDectC.h"
#include "CrAceDectPortDrvC.h"
#include "CrAcsTrace.h"
#include "CrConErrorC.h"
#include "CrDspInterfaceC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "HeapStr.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "SwitchAceDectTmoRec.h"

#include <string>

namespace {

const CrConErrorC::SwitchingError noDectResource = CrConErrorC::SwitchingError(30);
const unsigned char idleHighway = 5;
const unsigned settleMs = 16;

CrConTimeSlotC idleSlot(unsigned char slot, CrConTimeSlotC::TransModeEnum mode)
{
    CrConTimeSlotC idle(idleHighway, slot);
    idle.setNibble(mode);
    return idle;
}

const CrConTimeSlotC idlePcmWrite = idleSlot(0, CrConTimeSlotC::ModeByte);
const CrConTimeSlotC idleAdpcmRead = idleSlot(1, CrConTimeSlotC::ModeLow);
const CrConTimeSlotC idlePcmRead = idleSlot(1, CrConTimeSlotC::ModeByte);
const CrConTimeSlotC idleAdpcmWrite = idleSlot(0, CrConTimeSlotC::ModeLow);

bool sameSlot(CrConTimeSlotC const& a, CrConTimeSlotC const& b)
{
    return static_cast<unsigned short>(a) == static_cast<unsigned short>(b);
}

}  // namespace

unsigned short CrAceDectDspC::echoSetting(CrAcsTypeEnum partner)
{
    static const unsigned short table[19] = {0,      0xCF00, 0x8100, 0xA600, 0x8100, 0, 0, 0, 0xC700, 0,
                                             0,      0,      0,      0,      0,      0, 0, 0, 0};
    return partner < 19 ? table[partner] : 0;
}

CrAceDectDspC::CrAceDectDspC(CrAceDectC* ace)
    : myAce(ace),
      myPcmWriteTs(idlePcmWrite),
      myAdpcmReadTs(idleAdpcmRead),
      myPcmReadTs(idlePcmRead),
      myAdpcmWriteTs(idleAdpcmWrite)
{
    if (ace == nullptr) cracs__report('E', 20218, 0, 0, 0);
}

CrAceDectDspC::~CrAceDectDspC()
{
    stopMuteTmo();
    CrConErrorC scratch;
    freeResource(scratch);
}

void CrAceDectDspC::trace(char const* text) const { cracs__aceError(myAce != nullptr ? myAce->id() : 0, text); }

bool CrAceDectDspC::allocateResource(CrConErrorC& error)
{
    if (myResourceId.isValid()) return true;
    if (crdsp__interface().allocDect(myResourceId)) return true;
    cracs__report('A', 20170, 0, 0, 0);
    error.setError(noDectResource);
    return false;
}

bool CrAceDectDspC::connectTx(CrConErrorC& error, CrConTimeSlotC const& pcmWrite, CrConTimeSlotC const& adpcmRead,
                              CrAcsTypeEnum partner)
{
    return connectDirection(error, DirectionE::Send, pcmWrite, adpcmRead, partner);
}

bool CrAceDectDspC::connectRx(CrConErrorC& error, CrConTimeSlotC const& pcmRead, CrConTimeSlotC const& adpcmWrite,
                              CrAcsTypeEnum partner)
{
    // Another tone slot on the same ADPCM half only moves the PCM input.
    if (myConnected && myReceiveActive && !sameSlot(pcmRead, myPcmReadTs) && adpcmWrite == myAdpcmWriteTs &&
        partner == myPartnerType) {
        myPcmReadTs = pcmRead;
        if (crdsp__interface().changeDectTone(myResourceId, myPcmReadTs)) return true;
        trace("New Timeslot is not byte wide, could not change Read Timeslot");
        error.setError(CrConErrorC::InternalError);
        return false;
    }
    return connectDirection(error, DirectionE::Receive, pcmRead, adpcmWrite, partner);
}

bool CrAceDectDspC::connectDirection(CrConErrorC& error, DirectionE direction, CrConTimeSlotC const& pcm,
                                     CrConTimeSlotC const& adpcm, CrAcsTypeEnum partner)
{
    const bool send = direction == DirectionE::Send;
    CrConTimeSlotC& pcmTs = send ? myPcmWriteTs : myPcmReadTs;
    CrConTimeSlotC& adpcmTs = send ? myAdpcmReadTs : myAdpcmWriteTs;
    bool& active = send ? mySendActive : myReceiveActive;
    if (sameSlot(adpcmTs, adpcm) && sameSlot(pcmTs, pcm) && myPartnerType == partner) return true;
    active = true;
    if (!disconnectResource(error)) return false;
    pcmTs = pcm;
    adpcmTs = adpcm;
    myPartnerType = partner;
    if (allocateResource(error)) {
        if (allocateAndConnect()) return true;
        trace("SetTimeslot failed, could not connect DSP Resource");
        error.setError(CrConErrorC::InternalError);
    } else {
        trace("SetTimeslot failed, could not allocate DSP Resource");
        error.setError(noDectResource);
    }
    idle(direction);
    active = false;
    error.setRollback(false);
    return false;
}

bool CrAceDectDspC::disconnectResource(CrConErrorC& error)
{
    if (!myConnected) return true;
    stopMuteTmo();
    myConnected = false;
    if (crdsp__interface().disconnectDect(myResourceId)) return true;
    trace("SetTimeslot failed, could not disconnect DSP Resource");
    error.setError(CrConErrorC::InternalError);
    return false;
}

bool CrAceDectDspC::allocateAndConnect()
{
    CrConErrorC scratch;
    if (!allocateResource(scratch)) return false;
    if (!crdsp__interface().connectDect(myResourceId, myAdpcmReadTs, myAdpcmWriteTs, myPcmReadTs, myPcmWriteTs,
                           echoSetting(myPartnerType)))
        return false;
    startMuteTmo();
    myConnected = true;
    return true;
}

void CrAceDectDspC::idle(DirectionE direction)
{
    if (direction == DirectionE::Send) {
        myAdpcmReadTs = idleAdpcmRead;
        myPcmWriteTs = idlePcmWrite;
    } else {
        myAdpcmWriteTs = idleAdpcmWrite;
        myPcmReadTs = idlePcmRead;
    }
}

bool CrAceDectDspC::disconnectRx(CrConErrorC& error) { return disconnectDirection(error, DirectionE::Receive); }
bool CrAceDectDspC::disconnectTx(CrConErrorC& error) { return disconnectDirection(error, DirectionE::Send); }

bool CrAceDectDspC::disconnectDirection(CrConErrorC& error, DirectionE direction)
{
    idle(direction);
    (direction == DirectionE::Send ? mySendActive : myReceiveActive) = false;
    if (myConnected) {
        if (!crdsp__interface().disconnectDect(myResourceId)) {
            trace("SetTimeslot failed, could not disconnect DSP Resource");
            error.setError(CrConErrorC::InternalError);
            return false;
        }
        myConnected = false;
    }
    // The other direction goes on alone.
    if (!(direction == DirectionE::Send ? myReceiveActive : mySendActive)) return true;
    if (allocateAndConnect()) return true;
    trace("SetTimeslot failed, could not connect DSP Resource");
    error.setError(CrConErrorC::InternalError);
    error.setRollback(false);
    return false;
}

bool CrAceDectDspC::freeResource(CrConErrorC& error)
{
    if (!myResourceId.isValid()) return true;
    myPcmWriteTs = idlePcmWrite;
    myAdpcmReadTs = idleAdpcmRead;
    myPcmReadTs = idlePcmRead;
    myAdpcmWriteTs = idleAdpcmWrite;
    if (crdsp__interface().deallocResource(myResourceId)) return true;
    trace("Free Resource failed, could not deallocate DSP Resource");
    error.setError(CrConErrorC::InternalError);
    error.setRollback(false);
    return false;
}

void CrAceDectDspC::startMuteTmo()
{
    stopMuteTmo();
    auto* record = static_cast<SwitchAceDectTmoRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchAceDectTmoRec), SwitchAceDectTmoSig));
    if (record != nullptr && myAce != nullptr) {
        record->uniqueId = myAce->getUniquePerClassObjId();
        record->objId = myAce->id();
        record->ace = static_cast<CrAcsC*>(myAce);
        void* sig = record;
        OsLibDeviceSynchFacadeC::setTimeout(MuteMs, &sig, &myMuteTmo);
    } else if (record != nullptr) {
        OsLibDeviceSynchFacadeC::freeBuf(&record);
    }
    OsLibDeviceSynchFacadeC::delay(settleMs);
}

void CrAceDectDspC::stopMuteTmo()
{
    if (!OsLibDeviceSynchFacadeC::tmoIdIsUndef(myMuteTmo)) OsLibDeviceSynchFacadeC::cancelTimeout(&myMuteTmo);
}

bool CrAceDectDspC::dectMute()
{
    myMuteTmo = OseTmoCancelInfo{0, 0};
    if (!myResourceId.isValid()) return false;
    return crdsp__interface().dectUpdate(myResourceId);
}

void CrAceDectDspC::display() const
{
    const std::string head = std::string("    dsp resource : ") + (myResourceId.isValid() ? "allocated" : "not allocated") +
                             "  state : " + (myConnected ? "connected" : "disconnected");
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(head.c_str()));
    if (!myConnected) return;
    const std::string down = "    PRdTs " + crace__dectSlotText(myPcmReadTs) + ", AWrTs " +
                             crace__dectSlotText(myAdpcmWriteTs);
    const std::string up = "    ARdTs " + crace__dectSlotText(myAdpcmReadTs) + ", PWrTs " +
                           crace__dectSlotText(myPcmWriteTs);
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(down.c_str()));
    CrMonSwiMonAsynchFacadeC::sendDump(HeapStr(up.c_str()));
}
