// The analog line's construction, its sides and directions, its tones and
// the attenuation a trunk reloads for its partner.

#include "CrAceAnalogC.h"

#include "SwitchServiceRecords.h"

#include "HdPrtPortDeviceSynchFacadeC.h"
#include "OsLibDeviceSynchFacadeC.h"
#include "MyAceResourcesC.h"

namespace {

const unsigned analogChannel = 0;

bool isTrunk(CrAcsTypeEnum type) { return type == CrAcsTypeAnalogTrunk; }

}  // namespace

CrAceAnalogC::CrAceAnalogC(SmPortReferenceC const& port) : CrAceC(CrAceAnalog, port, analogChannel, false, false) {}

CrAceAnalogC::CrAceAnalogC(SmPortReferenceC const& port, SmCountryEnum const& country) : CrAceAnalogC(port)
{
    setCountry(static_cast<unsigned char>(country));
}

CrAceAnalogC::~CrAceAnalogC()
{
    cancelTimer(myJobTimer);
    if (myPacket) sendPacketComplete(false);
}

void CrAceAnalogC::setCountry(unsigned char country) { CrAcsC::setCountry(ArVntCountryEnu(country)); }

bool CrAceAnalogC::startTone(CrConErrorC& result, CrToneEnum tone)
{
    if (isTrunk(getAcsType()) && tone == CrToneDial) tone = CrToneDialAnalogTrunk;
    return CrAcsC::startTone(result, tone);
}

int CrAceAnalogC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = myH2MHw;
    slot = myH2MTs;
    return 1;
}

bool CrAceAnalogC::connectTxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    return connectSide(result, end, true);
}

bool CrAceAnalogC::connectRxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    return connectSide(result, end, false);
}

bool CrAceAnalogC::connectSide(CrConErrorC& result, CrConChannelEndC const& end, bool transmit)
{
    const unsigned side = transmit ? 3 : 2;
    if (connState() == side || connState() == 1) {
        aceNote(transmit ? "AceAnalog: TX already connected" : "AceAnalog: RX already connected");
        return true;
    }
    if (!(transmit ? CrAceC::connectTxTs(result, end) : CrAceC::connectRxTs(result, end))) return false;
    if (connState() == 1 && isTrunk(getAcsType())) reloadAttenuation();
    return true;
}

void CrAceAnalogC::reloadAttenuation()
{
    const CrAcsTypeEnum partner = getPartnerType();
    const bool loud = partner == 2 || partner == 4 || partner == 5 || partner == 7;
    HdPrtPortDeviceSynchFacadeC::reloadAttenuation(myPortDevice, loud, !loud && partner == CrAcsTypeAnalogTrunk);
}

void CrAceAnalogC::conferenceWithAnalogSubOrTwoTrunks(bool first, bool second)
{
    if (isTrunk(getAcsType())) HdPrtPortDeviceSynchFacadeC::reloadAttenuation(myPortDevice, !first, second);
}

bool CrAceAnalogC::switchOneWaySend(SwitchObjectAnalogRec const* request)
{
    if (request->allocate) {
        if (myTxForbidden) {
            aceNote(" AceAnalog: switchOneWaySend ON calls allowTxConnectionAccess");
            allowTxConnectionAccess();
            myTxForbidden = false;
        }
    } else if (!myTxForbidden) {
        aceNote(" AceAnalog: switchOneWaySend OFF calls forbidTxConnectionAccess()");
        forbidTxConnectionAccess();
        myTxForbidden = true;
    }
    return true;
}

bool CrAceAnalogC::switchOneWayReceive(SwitchObjectAnalogRec const* request)
{
    if (request->allocate) {
        if (myRxForbidden) {
            allowRxConnectionAccess();
            myRxForbidden = false;
        }
    } else if (!myRxForbidden) {
        forbidRxConnectionAccess();
        myRxForbidden = true;
    }
    return true;
}

void CrAceAnalogC::restoreAceAnalogConnectionState()
{
    if (!isTrunk(getAcsType())) return;
    if (myResourcesP->myDtmfTransmitter.isValid()) {
        aceNote(" AceAnalog: Stop and dealloc Dtmf Transmitter");
        stopTxDtmfSign();
        deallocTxDtmfResources();
    }
    if (myTxForbidden) {
        aceNote(" AceAnalog: TX connected again");
        allowTxConnectionAccess();
        myTxForbidden = false;
    }
}

void CrAceAnalogC::cancelTimer(OseTmoCancelInfo& timer) { OsLibDeviceSynchFacadeC::cancelTimeout(&timer); }
