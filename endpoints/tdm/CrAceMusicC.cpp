#include "CrAceMusicC.h"

#include "CrAceRefusal.h"

#include "CrConChannelEndC.h"
#include "CrMonSwiMonAsynchFacadeC.h"
#include "MyAceResourcesC.h"

namespace {

const unsigned musicNotImplemented = 35;
const unsigned terminalMusic = 5;
const unsigned stateSend = 3;

bool refuseMusic(CrConErrorC& result, unsigned short objId, char const* text)
{
    return crace__refuseReported(result, objId, text, musicNotImplemented, terminalMusic);
}

}  // namespace

CrAceMusicC::CrAceMusicC(SmPortReferenceC const& port, unsigned bChannel)
    : CrAceC(CrAceMusic, port, bChannel, false, false)
{
}

CrAceMusicC::~CrAceMusicC() = default;

bool CrAceMusicC::getH8MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = 0;
    slot = 0;
    return true;
}

int CrAceMusicC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot)
{
    CrAceC::getH2MHighwayTimeslot(highway, slot);
    return 1;
}

bool CrAceMusicC::connectTxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    MyAceResourcesC& res = *myResourcesP;
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(68), id(), end.writeTimeSlot(), CrConTimeSlotC());
    aceNote("Music Ace will not be connected, permanently connected.");
    if (connState() == stateSend) {
        aceNote("AceMusic TX already connected");
        return true;
    }
    auto refused = [&](char const* text) {
        aceError(text);
        result.setError(CrConErrorC::InternalError);
        result.setConnId(res.myWriteAccessId);
        return false;
    };
    if (res.myWritePath == nullptr) return refused("Switch object has no tx conn path");
    if (res.myTxSideTaken || myTxForbidCount != 0) return refused("tx not allowed to connect switch object");
    res.myWriteTs = end.writeTimeSlot();
    setConnState(stateSend);
    return true;
}

bool CrAceMusicC::disconnectTxTs(CrConErrorC&)
{
    CrMonSwiMonAsynchFacadeC::sendAceTs(SwitchMonAceEnu(74), id(), myResourcesP->myWriteTs, CrConTimeSlotC());
    aceNote(" Music Ace will not be diconnected, permanently connected.");
    setConnState(0);
    return true;
}

bool CrAceMusicC::connectRxTs(CrConErrorC& result, CrConChannelEndC const&)
{
    return refuseMusic(result, id(), "Cannot connect one way send, feature not implemented for music terminal");
}

bool CrAceMusicC::connectTwoWay(CrConErrorC& result)
{
    return refuseMusic(result, id(), "Cannot connect one way send, feature not implemented for music terminal");
}

bool CrAceMusicC::disconnectRxTs(CrConErrorC& result)
{
    return refuseMusic(result, id(), " Cannot disconnect one way receive, feature not implemented for music terminal");
}

bool CrAceMusicC::disconnect(CrConErrorC& result)
{
    return refuseMusic(result, id(), "Cannot disconnect, feature not implemented for music terminal");
}

bool CrAceMusicC::startDtmfSign(CrConErrorC& result, CrConDtmfEnum&, crDspToneEnum)
{
    return refuseMusic(result, id(), "Cannot start dtmf sign, feature not implemented for music terminal");
}

bool CrAceMusicC::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum&)
{
    return refuseMusic(result, id(), "Cannot stop dtmf sign, feature not implemented for music terminal");
}

bool CrAceMusicC::connectTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    return refuseMusic(result, id(), "Cannot connect tone, feature not implemented for music terminal");
}

bool CrAceMusicC::changeTone(CrConErrorC& result, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    return refuseMusic(result, id(), "Cannot change tone, feature not implemented for music terminal");
}

bool CrAceMusicC::disconnectTone(CrConErrorC& result)
{
    return refuseMusic(result, id(), "Cannot disconnect tone, feature not implemented for music terminal");
}
