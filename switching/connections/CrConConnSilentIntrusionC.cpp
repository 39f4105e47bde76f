#include "CrConConnSilentIntrusionC.h"

#include "CrConConnIntrusionC.h"
#include "CrConConnTwoWayC.h"

#include "CrAcmIntrusionC.h"
#include "CrConChannelC.h"
#include "CrConConnPathAcmIntrusionH8M8Bit.h"
#include "CrConConnPathH2MH8M8Bit.h"
#include "CrConConnPathH8MH2M8Bit.h"
#include "CrConConnPathH8MH8M8Bit.h"

#include <typeinfo>

namespace {

const CrConConnectionC::FeatureTextsS silentTexts = {
    SwitchMonConnActivateIntrusion,
    SwitchMonConnDeactivateIntrusion,
    "Failed to activate intrusion connection, connection already active",
    "Failed to activate silent intrusion connection, could not allocate resources",
    "Failed to activate silent intrusion connection, could not connectTwoWay, SO %05u",
    crcon__intrusionTexts.notActive,
    crcon__intrusionTexts.deallocateFailed,
    false,
};

const unsigned char intrudeeParty = 0;
const unsigned char peerParty = 1;
const unsigned char intruderParty = 2;

// The two way's channel and whether its peer listens on the left end, by
// the exact class of its path. Only paths whose channel carries both
// parties' slots can be shared; the 4-bit, IP and proxy paths cannot.
CrConChannelC const* sharedChannelOf(CrConConnPathC const& path, bool& peerLeft)
{
    peerLeft = true;
    if (typeid(path) == typeid(CrConConnPathH8MH8M8Bit))
        return static_cast<CrConConnPathH8MH8M8Bit const&>(path).getConnChannel();
    if (typeid(path) == typeid(CrConConnPathH8MH2M8Bit))
        return static_cast<CrConConnPathH8MH2M8Bit const&>(path).getConnChannel();
    // With the H2M party first, the ends are the other way round.
    peerLeft = false;
    if (typeid(path) == typeid(CrConConnPathH2MH8M8Bit))
        return static_cast<CrConConnPathH2MH8M8Bit const&>(path).getConnChannel();
    return nullptr;
}

}  // namespace

CrConConnSilentIntrusionC::CrConConnSilentIntrusionC(CrConConnTwoWayC const* twoWay)
    : CrConConnectionC(twoWay->connId())
{
    myConnType = ConnectionSilentIntrusion;
}

CrConConnSilentIntrusionC::~CrConConnSilentIntrusionC()
{
    endParties(SwitchMonConnDeleteIntrusion, true);
    delete myIntrusion;
    releaseChannels();
}

bool CrConConnSilentIntrusionC::shareChannel(CrConConnTwoWayC const* twoWay, unsigned char party,
                                             CrConChannelC*& channel)
{
    CrConConnPathC const* path = twoWay->getConnPath();
    bool peerLeft = true;
    CrConChannelC const* shared = path != nullptr ? sharedChannelOf(*path, peerLeft) : nullptr;
    if (shared == nullptr) return false;
    const bool left = (party == peerParty) == peerLeft;
    const CrConChannelEndC end = left ? shared->leftChannelEnd() : shared->rightChannelEnd();
    channel = new CrConChannelC;
    channel->set(myConnId, end.readTimeSlot(), end.writeTimeSlot());
    static_cast<CrConConnPathAcmIntrusionH8M8Bit*>(myAcePaths[party]->pathP)->setConChannel(channel);
    return true;
}

bool CrConConnSilentIntrusionC::create(CrConErrorC& result, CrConConnTwoWayC* twoWay, CrAceC* intruder,
                                       CrAceC* intrudee)
{
    const unsigned short intruderId = crcon__objId(intruder);
    const unsigned short intrudeeId = crcon__objId(intrudee);
    traceEvent(SwitchMonConnCreateIntrusion, intruderId, intrudeeId);
    if (myIntrusion == nullptr) myIntrusion = new CrAcmIntrusionC;
    myIntrusion->setSilentIntrusion(true);
    auto refuse = [&](char const* text, CrConErrorC::SwitchingError error) {
        traceError(text);
        result.setConnType(type());
        result.setObjId1(intruderId);
        result.setObjId2(intrudeeId);
        result.setError(error);
        cleanup();
        return false;
    };
    if (!storeMixerParties(myIntrusion, {intrudee, crcon__peerOf(twoWay, intrudee), intruder}))
        return refuse("could not find connection path", CrConErrorC::InternalError);
    if (!shareChannel(twoWay, intrudeeParty, myIntrudeeChannelP) || !shareChannel(twoWay, peerParty, myPeerChannelP))
        return refuse("Silent intrusion not supported for this connection type.", CrConErrorC::NotAllowedForConnType);
    if (!CrConConnSilentIntrusionC::activate(result)) {
        traceError("Failed to create Intrusion connection, could not activate the intrusion connection");
        cleanup();
        return false;
    }
    myTwoWayConP = twoWay;
    return true;
}

bool CrConConnSilentIntrusionC::activate(CrConErrorC& result)
{
    if (activateFeature(result, silentTexts, intruderParty)) return true;
    releaseChannels();
    return false;
}

bool CrConConnSilentIntrusionC::deactivate(CrConErrorC& result) { return deactivateFeature(result, silentTexts); }

void CrConConnSilentIntrusionC::display() { crcon__displayIntrusion(*this); }

void CrConConnSilentIntrusionC::cleanup()
{
    releaseParties();
    releaseChannels();
}

void CrConConnSilentIntrusionC::releaseChannels()
{
    for (CrConChannelC** channel : {&myPeerChannelP, &myIntrudeeChannelP}) {
        if (*channel == nullptr) continue;
        (*channel)->setUndefLeftChannelEnd(myConnId);
        (*channel)->setUndefRightChannelEnd(myConnId);
        delete *channel;
        *channel = nullptr;
    }
}
