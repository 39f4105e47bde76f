#include "CrAceHdlcC.h"

#include "CrAceRefusal.h"

#include "CrConChannelEndC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MyAceResourcesC.h"

namespace {

const unsigned terminalHdlc = 3;

bool refuseHdlc(CrConErrorC& result, unsigned short objId, char const* text)
{
    return crace__refuse(result, objId, text, CrConErrorC::WrongState, terminalHdlc);
}

}  // namespace

CrAceHdlcC::CrAceHdlcC(SmPortReferenceC const& port, unsigned bChannel) : CrAceC(CrAceHdlc, port, bChannel, false, false)
{
}

CrAceHdlcC::~CrAceHdlcC() = default;

bool CrAceHdlcC::connectTwoWay(CrConErrorC& result, CrConChannelEndC const& end)
{
    aceRecord(9);
    if (connState() != 0) return refuseHdlc(result, id(), "Failed to connect two way, incorrect state");
    myResourcesP->myReadTs = end.readTimeSlot();
    myResourcesP->myWriteTs = end.writeTimeSlot();
    setConnState(1);
    return true;
}

bool CrAceHdlcC::connectTxTs(CrConErrorC&, CrConChannelEndC const& end)
{
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(68), id(), end.writeTimeSlot(), CrConTimeSlotC());
    aceError("connectTxTs is not supported by CrAceHdlcC!");
    myResourcesP->myWriteTs = end.writeTimeSlot();
    setConnState(3);
    return true;
}

bool CrAceHdlcC::connectRxTs(CrConErrorC&, CrConChannelEndC const& end)
{
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(69), id(), end.readTimeSlot(), CrConTimeSlotC());
    aceError("connectRxTs is not supported by CrAceHdlcC!");
    myResourcesP->myReadTs = end.readTimeSlot();
    setConnState(2);
    return true;
}

bool CrAceHdlcC::disconnectTwoWay(CrConErrorC& result)
{
    aceRecord(10);
    if (connState() == 0) return refuseHdlc(result, id(), "Failed to disconnect, incorrect state");
    setConnState(0);
    return true;
}

bool CrAceHdlcC::connectTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    clearTone();
    return refuseHdlc(result, id(), "Failed to connect tone, cannot do this for HDLC TA");
}

bool CrAceHdlcC::changeTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    clearTone();
    return refuseHdlc(result, id(), "Failed to change tone, cannot do this for HDLC TA");
}

bool CrAceHdlcC::disconnectTone(CrConErrorC& result)
{
    return refuseHdlc(result, id(), "Failed to disconnect tone, cannot do this for HDLC TA");
}

bool CrAceHdlcC::startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum)
{
    outcome = CrConDtmfEnum(0);
    return crace__refuseReported(result, id(), "Failed to start dtmf sign, cannot do this for HDLC TA",
                                 CrConErrorC::WrongState, terminalHdlc);
}

bool CrAceHdlcC::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome)
{
    outcome = CrConDtmfEnum(0);
    return crace__refuseReported(result, id(), "Failed to stop dtmf sign, cannot do this for HDLC TA",
                                 CrConErrorC::WrongState, terminalHdlc);
}
