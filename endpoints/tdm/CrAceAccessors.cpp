#include "CrAceC.h"

#include "CrAcsTrace.h"
#include "HdPrtPortDeviceSynchFacadeC.h"
#include "MyAceResourcesC.h"

namespace {

// The logical slots of highway 3 that the six slots of H2M highway 4 take.
const unsigned char highway4Slots[] = {30, 31, 62, 63, 94, 95};

}  // namespace

CrAcsTypeEnum CrAceC::getAcsType() const { return myAcsType; }

int CrAceC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = myH2MHw;
    slot = myH2MTs;
    return 0;
}

bool CrAceC::getH8MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = Undefined;
    slot = Undefined;
    return false;
}

void CrAceC::releaseBChannel()
{
    aceRecord(50);
    myBChannel = 0xFFFF;
    myH2MHw = Undefined;
    myH2MTs = Undefined;
}

void CrAceC::setBChannel(unsigned bChannel)
{
    aceRecord(48, bChannel);
    if (bChannel > 255) cracs__report('E', 20292, static_cast<unsigned short>(myPortRef), bChannel, id());
    myBChannel = bChannel;
    HdPrtPortDeviceSynchFacadeC::getHighwayTimeslot(myPortDevice, myBChannel, myH2MHw, myH2MTs);
}

unsigned CrAceC::getBChannel() const { return myBChannel; }
void CrAceC::setPartnerType(CrAcsTypeEnum type) { myPartnerType = type; }

bool CrAceC::configureIP(CrConErrorC& result, CrIPInformationC const&)
{
    aceError("ConfigureIP aborted, Invalid port type");
    cracs__report('W', 20238, id(), 0, myAcsType);
    result.setError(CrConErrorC::InvalidPortType);
    return false;
}

bool CrAceC::updateIP(CrConErrorC& result, CrIPInformationC const&, ArMedDirectionEnu)
{
    aceError("UpdateIP aborted, Invalid port type");
    cracs__report('W', 20238, id(), 0, myAcsType);
    result.setError(CrConErrorC::InvalidPortType);
    return false;
}

void CrAceC::conferenceWithAnalogSubOrTwoTrunks(bool first, bool)
{
    aceError("Invalid port type");
    cracs__report('W', 20238, id(), first, myAcsType);
}

bool CrAceC::setConnectionType(CrConErrorC&, ConnectionEnum type)
{
    myConnectionType = type;
    return true;
}

ConnectionEnum CrAceC::getConnectionType() const { return myConnectionType; }
void CrAceC::removeIPMediaAce() {}
bool CrAceC::t38FaxToneDetConnected() const { return false; }
bool CrAceC::isMuteActive() const { return myMuteActive; }
void CrAceC::restoreAceAnalogConnectionState() {}
void CrAceC::setPeerAceP(CrAceC* peer) { myPeerAceP = peer; }
void CrAceC::resetPeerAceP() { myPeerAceP = nullptr; }
CrAceC* CrAceC::getPeerAceP() { return myPeerAceP; }
MyAceResourcesC* CrAceC::getResourceP() { return myResourcesP; }

void CrAceC::getLogicalH2MTs(unsigned char& highway, unsigned char& slot) const
{
    highway = Undefined;
    slot = Undefined;
    if (myH2MHw <= 3) {
        highway = 3;
        slot = static_cast<unsigned char>(myH2MTs + 32 * myH2MHw);
    } else if (myH2MHw == 4 && myH2MTs < sizeof highway4Slots) {
        highway = 3;
        slot = highway4Slots[myH2MTs];
    }
}
