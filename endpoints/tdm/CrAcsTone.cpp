// Tone requests on a connectable object.

#include "CrAcsC.h"

#include "CrAcsHooks.h"
#include "CrAcsTrace.h"
#include "CrCnfWarnTone.h"

namespace {

const unsigned short acsToneError = 20218;
const unsigned short unknownWarnTone = 20187;
const unsigned maxTone = CrToneDialAnalogTrunk;

enum ToneRecordEnu : unsigned {
    RecordStartTone = 32,
    RecordStopTone = 33,
};

void stopMusic()
{
    if (!cracs__hooks().stopMusic()) cracs__note("Stop music on hold failed");
}

void playMusic()
{
    cracs__note("Music source: int. music (.wav)");
    if (!cracs__hooks().playMusic()) cracs__note("Play music on hold failed");
}

bool keptConnected(CrToneEnum tone) { return tone == CrToneQuovaDectSync || tone == CrToneWoxDectSync; }

}  // namespace

bool CrAcsC::ourDectSyncWoxStarted = false;

bool CrAcsC::startTone(CrConErrorC& result, CrToneEnum tone)
{
    cracs__record(RecordStartTone, id(), tone);
    const bool change = toneActive();
    const crDspAttenuationEnum attenuation =
        crDspAttenuationEnum(tone == CrToneDualToneAlertSigOnHook ? 1 : 0);
    if (myTone == CrToneInternalMusic) stopMusic();
    if (tone > maxTone) cracs__report('E', acsToneError, tone);
    if (!chooseTone(tone)) return true;

    const CrConTimeSlotC slot = myToneC.getTimeslot();
    if (!slot.isDefined()) {
        cracs__note("Timeslot not defined.");
        return true;
    }
    if (change) {
        if (!changeTone(result, slot, attenuation)) {
            cracs__note("Change tone failed.");
            return false;
        }
    } else if (!connectTone(result, slot, attenuation)) {
        if (tone == CrToneWoxDectSync) ourDectSyncWoxStarted = false;
        cracs__note("Connect tone failed.");
        return false;
    }
    startToneTmo();
    return true;
}

bool CrAcsC::chooseTone(CrToneEnum tone)
{
    switch (tone) {
    case CrToneConference:
    case CrToneIntrusion:
    case CrToneCallWaiting: {
        const unsigned setting = crCnfGetWarnTone();
        if (setting == CrConfToneC::Off) {
            cracs__note("Conference tone is off");
            return false;
        }
        if (setting != CrConfToneC::FullCadence && setting != CrConfToneC::OneCycle) {
            cracs__report('W', unknownWarnTone);
            cracs__note("Unknown tone type for conference");
            return true;
        }
        myTone = tone;
        myToneC.setTone(tone, myCountry);
        if (setting == CrConfToneC::OneCycle) myToneC.setOnce();
        return true;
    }
    case CrTonePark: {
        const unsigned source = cracs__hooks().musicSource();
        if (source > CrMusicSourceC::InternalMusicSecond) {
            myTone = CrTonePark;
        } else if (source >= CrMusicSourceC::InternalMusic) {
            myTone = CrToneInternalMusic;
            playMusic();
        } else if (source == CrMusicSourceC::ExternalMusic) {
            cracs__note("Music source: ext. music");
            myTone = CrToneExternalMusic;
        } else {
            cracs__note("Music source: silence");
            myTone = CrToneSilence;
        }
        myToneC.setTone(myTone, myCountry);
        return true;
    }
    case CrToneInternalMusic:
        myTone = tone;
        playMusic();
        myToneC.setTone(tone, myCountry);
        return true;
    case CrToneWoxDectSync:
        myTone = tone;
        myToneC.setTone(tone, myCountry);
        if (ourDectSyncWoxStarted) {
            cracs__note("WOX Dect sync already started");
            return false;
        }
        ourDectSyncWoxStarted = true;
        return true;
    default:
        myTone = tone;
        myToneC.setTone(tone, myCountry);
        return true;
    }
}

bool CrAcsC::stopTone(CrConErrorC& result)
{
    if (myTone == CrToneNone) return true;
    cracs__record(RecordStopTone, id());
    if (myTone == CrToneInternalMusic) stopMusic();
    if (keptConnected(myTone)) {
        cracs__note("QAVR Dect sync never disconnected");
    } else {
        disconnectTone(result);
        myTone = CrToneNone;
    }
    cancelToneTmo();
    return true;
}
