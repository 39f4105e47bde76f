// The audio player's construction and end, the base operations it answers
// differently (no H2M slot, tones only marked, features refused) and its
// connection state.

#include "CrAceAudioPlayerC.h"

#include "AudioPlayerRecords.h"
#include "CrAcsTrace.h"
#include "CrConChannelEndC.h"
#include "CrWplAsynchFacadeC.h"
#include "MyAceResourcesC.h"

#include "CrDspInterfaceC.h"
#include "OsLibDeviceSynchFacadeC.h"

namespace {

const unsigned short codeFeatureRefused = 20218;
const unsigned short codeStateUnknown = 20328;
const CrConErrorC::SwitchingError featureMissing = CrConErrorC::SwitchingError(35);

enum StateE : unsigned { Disconnected = 0, BothWays = 1, ReceiveOnly = 2, SendOnly = 3 };

unsigned stateOf(bool send, bool receive)
{
    if (send) return receive ? BothWays : SendOnly;
    return receive ? ReceiveOnly : Disconnected;
}

}  // namespace

CrAceAudioPlayerC::CrAceAudioPlayerC(SmPortReferenceC const& port, unsigned channel)
    : CrAceC(CrAceAudioPlayerVX3, port, channel, false, false)
{
    myAcsType = CrAcsTypeAudioPlayer;
}

CrAceAudioPlayerC::~CrAceAudioPlayerC()
{
    if (myActivity != Idle) sendStopToWavePlayer();
    if (myRecorderData.recorder.isValid())
        CrDspInterfaceC::getInstance()->disconnectAndDeallocWaveFileRecorder(myRecorderData.recorder);
    myList.reset();
    releasePlayer();
    if (connState() != Disconnected) aceError("in Ace AudioPlayer Destructor, there is still a connection");
}

int CrAceAudioPlayerC::getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const
{
    highway = Undefined;
    slot = Undefined;
    return 5;
}

bool CrAceAudioPlayerC::connectTone(CrConErrorC&, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    aceNote(" connect tone");
    myResourcesP->myToneConnected = true;
    return true;
}

bool CrAceAudioPlayerC::changeTone(CrConErrorC&, CrConTimeSlotC const&, crDspAttenuationEnum)
{
    aceNote(" change tone");
    return true;
}

bool CrAceAudioPlayerC::disconnectTone(CrConErrorC&)
{
    aceNote(" disconnect tone");
    myResourcesP->myToneConnected = false;
    return true;
}

bool CrAceAudioPlayerC::refuse(CrConErrorC& result, char const* text, CrConErrorC::SwitchingError error) const
{
    if (text != nullptr) aceError(text);
    result.setError(error);
    const MyAceResourcesC& res = *myResourcesP;
    result.setConnId(res.myReadAccessId != 0 ? res.myReadAccessId : res.myWriteAccessId);
    result.setTermType(CrConErrorC::TerminalAudioPlayer);
    return false;
}

bool CrAceAudioPlayerC::refuseFeature(CrConErrorC& result, char const* text, unsigned p1, unsigned p2) const
{
    refuse(result, text, featureMissing);
    result.setObjId1(id());
    cracs__report('E', codeFeatureRefused, p1, p2, 0);
    return false;
}

bool CrAceAudioPlayerC::startMute(CrConErrorC& result)
{
    return refuseFeature(result, "Cannot start mute, feature not implemented for audio player terminal");
}

bool CrAceAudioPlayerC::stopMute(CrConErrorC& result)
{
    return refuseFeature(result, "Cannot stop mute, feature not implemented for auido player terminal");
}

bool CrAceAudioPlayerC::startDtmfSign(CrConErrorC& result, CrConDtmfEnum&, crDspToneEnum)
{
    return refuseFeature(result, "Cannot start dtmf sign, feature not implemented for audio player terminal");
}

bool CrAceAudioPlayerC::stopDtmfSign(CrConErrorC& result, CrConDtmfEnum&)
{
    return refuseFeature(result, "Cannot stop dtmf sign, feature not implemented for audio player terminal");
}

bool CrAceAudioPlayerC::startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                                          ArSigSwitchProcessIdEnu, SmPortReferenceC const&, unsigned, bool, bool,
                                          bool)
{
    return refuseFeature(result, "Cannot start dtmf receiver, feature not implemented for auido player terminal",
                         static_cast<unsigned short>(port), channel);
}

bool CrAceAudioPlayerC::stopDtmfReceiver(CrConErrorC& result)
{
    return refuseFeature(result, "Cannot stop dtmf receiver, feature not implemented for audio player terminal");
}

bool CrAceAudioPlayerC::startRecording(CrConErrorC&, SigRec*)
{
    aceError("Cannot start call recording, feature not implemented for audio player terminal");
    return false;
}

bool CrAceAudioPlayerC::stopRecording(CrConErrorC&)
{
    aceError("Cannot start call recording, feature not implemented for audio player terminal");
    return false;
}

bool CrAceAudioPlayerC::moveConnection(CrConErrorC& result, bool transmit, bool connect, CrConTimeSlotC const* slot)
{
    static char const* const already[2][2] = {
        {"AceAudioPlayer RX already disconnected", "AceAudioPlayer RX already connected"},
        {"AceAudioPlayer TX already disconnected", "AceAudioPlayer TX already connected"}};
    const unsigned state = connState();
    if (state > SendOnly) {
        const unsigned which = connect ? (transmit ? 0 : 1) : (transmit ? 2 : 3);
        cracs__report('E', codeStateUnknown, state, id(), which);
        return false;
    }
    if (connect && myMusicOnHold)
        return refuse(result, transmit ? "Failed to connect one way send" : "Failed to connect one way receive");
    bool send = state == BothWays || state == SendOnly;
    bool receive = state == BothWays || state == ReceiveOnly;
    bool& side = transmit ? send : receive;
    if (side == connect) {
        aceNote(already[transmit][connect]);
        return true;
    }
    side = connect;
    setConnState(stateOf(send, receive));
    CrConTimeSlotC& held = transmit ? myResourcesP->myWriteTs : myResourcesP->myReadTs;
    if (slot != nullptr)
        held = *slot;
    else
        held.setUndefined();
    if (connState() == Disconnected) {
        if (myActivity == Playing) stopPlayback();
        if (myActivity == Recording) stopRecorder();
        myActivity = Idle;
    }
    return true;
}

bool CrAceAudioPlayerC::connectTxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    const CrConTimeSlotC slot = end.writeTimeSlot();
    return moveConnection(result, true, true, &slot);
}

bool CrAceAudioPlayerC::connectRxTs(CrConErrorC& result, CrConChannelEndC const& end)
{
    const CrConTimeSlotC slot = end.readTimeSlot();
    return moveConnection(result, false, true, &slot);
}

bool CrAceAudioPlayerC::disconnectTxTs(CrConErrorC& result) { return moveConnection(result, true, false, nullptr); }

bool CrAceAudioPlayerC::disconnectRxTs(CrConErrorC& result) { return moveConnection(result, false, false, nullptr); }

void CrAceAudioPlayerC::sendStopToWavePlayer() const
{
    CrWplAsynchFacadeC::sendStop(myPortRef, static_cast<unsigned short>(myBChannel));
}
