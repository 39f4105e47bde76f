#include "CrAceDectC.h"

#include "CrAceDectDrvZ47C.h"
#include "CrAcsTrace.h"
#include "CrConChannelEndC.h"
#include "CrMonSwiMonAsynchFacadeC.h"

namespace {

const unsigned DectStateNone = 0;
const unsigned DectStateTwoWay = 1;
const unsigned DectStateReceive = 2;
const unsigned DectStateSend = 3;

enum StepE : unsigned { ConnectSend = 0, ConnectReceive = 1, DisconnectSend = 2, DisconnectReceive = 3 };

}  // namespace

CrAceDectC::CrAceDectC(SmPortReferenceC const& port, unsigned channel, SmCountryEnum country)
    : CrAceC(CrAceDect, port, channel, false, false)
{
    myDriver = new CrAceDectDrvZ47C(this);
    myAcsType = CrAcsTypeDect;
    if (static_cast<unsigned char>(country) != SmCountryEnum::Undef)
        setCountry(ArVntCountryEnu(static_cast<unsigned char>(country)));
}

CrAceDectC::~CrAceDectC()
{
    CrConErrorC scratch;
    CrAcsC::stopTone(scratch);
    myDriver->resetRxTimeslot(scratch);
    myDriver->resetTxTimeslot(scratch);
    CrConDtmfEnum outcome{};
    if (myDtmfToTransmitActive) stopDtmfSignToTx(scratch, outcome);
    if (myDtmfToReceiveActive) stopDtmfSignToRx(scratch, outcome);
    delete myDriver;
    myDriver = nullptr;
}

bool CrAceDectC::failed(CrConErrorC& result, char const* text) const
{
    aceError(text);
    result.setTermType(TerminalDect);
    return false;
}

bool CrAceDectC::wrongState(unsigned third) const
{
    cracs__report('E', 20327, connState(), id(), third);
    return false;
}

bool CrAceDectC::setReadAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    if (!CrAceC::setReadAccess(result, connId, path, toConnect)) return false;
    if (toConnect) myReadAccess = true;
    return true;
}

bool CrAceDectC::setWriteAccess(CrConErrorC& result, unsigned connId, CrConConnPathC* path, bool& toConnect)
{
    if (!CrAceC::setWriteAccess(result, connId, path, toConnect)) return false;
    if (toConnect) myWriteAccess = true;
    return true;
}

void CrAceDectC::resetReadAccess(CrConErrorC& result, unsigned connId)
{
    myReadAccess = false;
    CrAceC::resetReadAccess(result, connId);
}

void CrAceDectC::resetWriteAccess(CrConErrorC& result, unsigned connId)
{
    myWriteAccess = false;
    CrAceC::resetWriteAccess(result, connId);
}

bool CrAceDectC::connectTxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    return connectSide(result, end.writeTimeSlot(), true);
}

bool CrAceDectC::connectRxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    return connectSide(result, end.readTimeSlot(), false);
}

bool CrAceDectC::connectSide(CrConErrorC& result, CrConTimeSlotC const& slot, bool transmit)
{
    if (CrAcsC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(transmit ? 68 : 69), id(), slot, CrConTimeSlotC());
    const unsigned old = connState();
    const unsigned alone = transmit ? DectStateSend : DectStateReceive;
    if (old == DectStateNone || old == StateTone) {
        setConnState(alone);
    } else if (old == (transmit ? DectStateReceive : DectStateSend)) {
        setConnState(DectStateTwoWay);
    } else if (old == DectStateTwoWay || old == alone) {
        aceNote(transmit ? "AceDect TX already connected" : "AceDect RX already connected");
        return true;
    } else {
        return wrongState(transmit ? ConnectSend : ConnectReceive);
    }
    if (!(transmit ? myWriteAccess : myReadAccess)) {
        aceError(transmit ? "DECT failed to connect send, no access rights"
                          : "DECT failed to connect receive, no access rights");
    } else if (transmit ? myDriver->setTxTimeslot(result, slot) : myDriver->setRxTimeslot(result, slot)) {
        return true;
    } else {
        aceError(transmit ? "DECT failed to connect send, could not set timeslot"
                          : "DECT failed to connect receive, could not set timeslot");
    }
    result.setError(CrConErrorC::InternalError);
    result.setTermType(TerminalDect);
    setConnState(old);
    return false;
}

bool CrAceDectC::disconnectTxTs(CrConErrorC& result)
{
    if (!disconnectSide(result, true)) return false;
    CrConDtmfEnum outcome{};
    if (myDtmfToTransmitActive) stopDtmfSignToTx(result, outcome);
    if (myDtmfToReceiveActive) stopDtmfSignToRx(result, outcome);
    return true;
}

bool CrAceDectC::disconnectRxTs(CrConErrorC& result) { return disconnectSide(result, false); }

bool CrAceDectC::disconnectSide(CrConErrorC& result, bool transmit)
{
    aceRecord(transmit ? 74 : 75);
    const unsigned old = connState();
    const unsigned alone = transmit ? DectStateSend : DectStateReceive;
    const unsigned other = transmit ? DectStateReceive : DectStateSend;
    if (old == DectStateNone || old == other) {
        aceNote(transmit ? "AceDect TX already disconnected" : "AceDect RX already disconnected");
        return true;
    }
    if (old == DectStateTwoWay)
        setConnState(other);
    else if (old == alone)
        setConnState(DectStateNone);
    else
        return wrongState(transmit ? DisconnectSend : DisconnectReceive);
    if (transmit ? myDriver->resetTxTimeslot(result) : myDriver->resetRxTimeslot(result)) return true;
    setConnState(old);
    return failed(result, transmit ? "Failed to disconnect tx, could not reset timeslot"
                                   : "Failed to disconnect rx, could not reset timeslot");
}

bool CrAceDectC::connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    if (CrAcsC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(34), id(), slot, CrConTimeSlotC());
    if (myReadAccess) {
        result.setError(CrConErrorC::WrongState);
        return failed(result, "Failed to connect tone, ACE has rx connection");
    }
    if (!myDriver->setRxTimeslot(result, slot)) return failed(result, "Failed to connect tone, could not set timeslot for tone");
    setConnState(StateTone);
    return true;
}

bool CrAceDectC::changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum)
{
    if (CrAcsC::tracingEnabled()) CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(38), id(), slot, CrConTimeSlotC());
    if (myReadAccess) {
        result.setError(CrConErrorC::WrongState);
        return failed(result, "Failed to connect tone, ACE has rx connection");
    }
    if (myDriver->setRxTimeslot(result, slot)) return true;
    result.setError(CrConErrorC::InternalError);
    return failed(result, "Failed to change tone, could not set timeslot for tone");
}

bool CrAceDectC::disconnectTone(CrConErrorC& result)
{
    aceRecord(36);
    if (myReadAccess) {
        result.setError(CrConErrorC::WrongState);
        return failed(result, "Failed to disconnect tone, ACE has rx connection");
    }
    if (myDriver->resetRxTimeslot(result)) return true;
    return failed(result, "Failed to disconnect tone, could not reset timeslot for tone");
}

bool CrAceDectC::unlink(CrConErrorC& result)
{
    if (linkCount() < 2) {
        if (!CrAcsC::stopTone(result)) failed(result, "Unlink error, could not stop tone");
        if (!myDriver->resetRxTimeslot(result)) failed(result, "Unlink error, could not reset timeslot");
        if (!myDriver->resetTxTimeslot(result)) failed(result, "Unlink error, could not reset timeslot");
        setConnState(DectStateNone);
    }
    return CrAcsC::unlink(result);
}

int CrAceDectC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    return myDriver->getH2MHighwayTimeslot(highway, slot);
}

bool CrAceDectC::changeReceivingTS(CrConErrorC& result, CrConTimeSlotC const& slot)
{
    return myDriver->setRxTimeslot(result, slot);
}

void CrAceDectC::setPartnerType(CrAcsTypeEnum type)
{
    CrAceC::setPartnerType(type);
    if (myDriver != nullptr) myDriver->setPartnerType(type);
}

bool CrAceDectC::getRecordingTimeslots(CrConTimeSlotC& rx, CrConTimeSlotC& tx)
{
    if (myDriver == nullptr) return false;
    tx = myDriver->getPcmWriteTimeslot();
    rx = myDriver->getPcmReadTimeslot();
    return true;
}

void CrAceDectC::display() const
{
    CrAceC::display();
    myDriver->display();
}

void CrAceDectC::traceBChannel(unsigned record, unsigned info, SmPortReferenceC const& port, unsigned channel) const
{
    if (CrAcsC::tracingEnabled())
        CrMonSwiMonAsynchFacadeC::sendAceRecord(SwitchMonAceEnu(record), id(), info,
                                                static_cast<unsigned short>(port), channel, 0, 0, 0, 0, 0);
}

bool CrAceDectC::setBChannelInfo(CrBChanInfoEnum info, SmPortReferenceC const& port, unsigned short channel)
{
    traceBChannel(49, info, port, channel);
    switch (unsigned(info)) {
    case 0: return assignBChannel(port, channel);
    case 1: return assign2ndBChannel(port, channel);
    case 2: return switchBChannel();
    case 3: return deassignBChannel();
    case 4: return deassign2ndBChannel();
    default: cracs__report('E', 20218, info, 0, 0); return false;
    }
}

bool CrAceDectC::assignBChannel(SmPortReferenceC const& port, unsigned short channel)
{
    traceBChannel(51, 0, port, channel);
    myPortRef = port;
    return myDriver->setPortandChannel(port, channel);
}

bool CrAceDectC::assign2ndBChannel(SmPortReferenceC const& port, unsigned short channel)
{
    traceBChannel(51, 1, port, channel);
    myPortRef = port;
    return myDriver->set2ndPortandChannel(port, channel);
}

bool CrAceDectC::switchBChannel()
{
    traceBChannel(51, 2, SmPortReferenceC(), 0);
    return myDriver->switchPort();
}

bool CrAceDectC::deassignBChannel()
{
    traceBChannel(51, 3, SmPortReferenceC(), 0);
    myPortRef.setUndef();
    myDriver->resetPortandChannel();
    if (linkCount() == 0) delete this;
    return true;
}

bool CrAceDectC::deassign2ndBChannel()
{
    traceBChannel(51, 4, SmPortReferenceC(), 0);
    return myDriver->reset2ndPortandChannel();
}

bool CrAceDectC::dectMute() { return myDriver->dectMute(); }
