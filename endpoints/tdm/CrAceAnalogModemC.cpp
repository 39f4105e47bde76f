#include "CrAceAnalogModemC.h"

#include "SwitchAnalogRecords.h"
#include "SwitchServiceRecords.h"

#include "CrConChannelEndC.h"
#include "MyAceResourcesC.h"
#include "OsLibDeviceSynchFacadeC.h"

namespace {

const unsigned modemChannel = 0;
const unsigned startDelayMs = 1500;
// getH2MHighwayTimeslot's code for an endpoint without H2M slot.
const int noH2MSlot = 5;

}  // namespace

CrAceAnalogModemC::CrAceAnalogModemC(SmPortReferenceC const& port)
    : CrAceC(CrAceAnalogModem, port, modemChannel, false, false)
{
    myAcsType = CrAcsTypeAnalogModem;
}

CrAceAnalogModemC::~CrAceAnalogModemC() { cancelDelayStartModemTimer(); }

bool CrAceAnalogModemC::startTone(CrConErrorC&, CrToneEnum)
{
    aceError("Not allowed to start tone on Analog Modem Ace");
    return true;
}

bool CrAceAnalogModemC::stopTone(CrConErrorC&)
{
    aceError("Not allowed to stop tone on Analog Modem Ace");
    return true;
}

int CrAceAnalogModemC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = Undefined;
    slot = Undefined;
    return noH2MSlot;
}

void CrAceAnalogModemC::setCallDirection(CrAceCallDirectionEnu direction) { myCallDirection = direction; }

bool CrAceAnalogModemC::connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end)
{
    if (!CrAceC::connectTwoWay(result, end)) return false;
    myResourcesP->myReadTs = end.readTimeSlot();
    myResourcesP->myWriteTs = end.writeTimeSlot();
    if (myCallDirection == NotSet) {
        aceError("Analog Modem, direction missing");
        myCallDirection = Outgoing;
    }
    aceNote(myCallDirection != Outgoing ? "Analog Modem incoming call" : "Analog Modem outgoing call");
    aceNote("Analog Modem start is delayed");
    cancelDelayStartModemTimer();
    auto* timer = static_cast<SwitchDelayStartAnalogModemTmoRec*>(
        OsLibDeviceSynchFacadeC::allocSigClear(sizeof(SwitchDelayStartAnalogModemTmoRec), SwitchDelayStartAnalogModemTmoSig));
    if (timer != nullptr) {
        timer->portRef = static_cast<unsigned short>(myPortRef);
        timer->channel = myBChannel;
        void* sig = timer;
        OsLibDeviceSynchFacadeC::setTimeout(startDelayMs, &sig, &myDelayTimer);
    }
    return true;
}

void CrAceAnalogModemC::delayStartModemTmoExpired()
{
    myDelayTimer = OseTmoCancelInfo{0, 0};
    CrConErrorC scratch;
    if (startAnalogModem(scratch, myCallDirection != Outgoing))
        aceNote("Start Analog Modem");
    else
        aceError("Failed to start Analog Modem");
}

bool CrAceAnalogModemC::disconnectTwoWay(CrConErrorC& result)
{
    cancelDelayStartModemTimer();
    if (!stopAnalogModem(result)) aceError("Failed to stop Analog Modem");
    return CrAceC::disconnectTwoWay(result);
}

void CrAceAnalogModemC::cancelDelayStartModemTimer() { OsLibDeviceSynchFacadeC::cancelTimeout(&myDelayTimer); }
