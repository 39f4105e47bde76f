// The audio player's and the wave player's signals in the switch container:
// requests to the switch manager, play and record failures answered with
// 0xA804 and 0xA805, ends passed on to their origin, the port query.

#include "CrSwiContC.h"

#include "CrSwiAsynchProxyC.h"
#include "CrSwiContTrace.h"
#include "SwitchRecords.h"

#include "AudioPlayerRecords.h"
#include "CrWplSignals.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <arpa/inet.h>
#include <cstring>

namespace {

const unsigned audioPlayerErrorAt = 12;

// The names of a play or record request lie inside the signal.
bool namesFit(SigRec* sig)
{
    const bool play = sig->sigNo == AudioPlayerPlayFileSig;
    const unsigned head = play ? audioPlayerPlayHeadSize : audioPlayerRecordHeadSize;
    const unsigned length = play ? unsigned(reinterpret_cast<AudioPlayerPlayFileReqRec*>(sig)->nameLength)
                                 : unsigned(reinterpret_cast<AudioPlayerRecordFileReqRec*>(sig)->nameLength);
    if (OsLibDeviceSynchFacadeC::bufSize(&sig) < head + length) return false;
    if (play) return true;
    return length > 0 && reinterpret_cast<AudioPlayerRecordFileReqRec*>(sig)->name[length - 1] == '\0';
}

}  // namespace

void CrSwiContC::executeAudioPlayerRequest(SigRec*& sig)
{
    const bool play = sig->sigNo == AudioPlayerPlayFileSig;
    if (!crswi__holds(sig, play ? audioPlayerPlayHeadSize : audioPlayerRecordHeadSize)) return;
    CrConErrorC result;
    // Names beyond the signal are not read: the request fails with 44.
    const bool done = namesFit(sig) &&
                      (play ? mySwiMgr.audioPlayerPlay(result, reinterpret_cast<AudioPlayerPlayFileReqRec*>(sig))
                            : mySwiMgr.audioPlayerRecord(result, reinterpret_cast<AudioPlayerRecordFileReqRec*>(sig)));
    if (done) return;
    auto const* head = reinterpret_cast<AudioPlayerStopPlayRec const*>(sig);
    result.setPortRefChannel1(SmPortReferenceC(head->portRef), head->channel);
    answerCommandFailure(sig, result, play ? CrConErrorC::AudioPlayerPlayFile : CrConErrorC::AudioPlayerRecordFile,
                         true, play ? AudioPlayerPlayAnswerSig : AudioPlayerRecordAnswerSig, audioPlayerErrorAt);
}

void CrSwiContC::executeAudioPlayerCommand(SigRec*& sig)
{
    CrConErrorC result;
    switch (sig->sigNo) {
    case AudioPlayerPlayFileSig:
    case AudioPlayerRecordFileSig:
    case AudioPlayerRecordFile2Sig: executeAudioPlayerRequest(sig); break;
    case AudioPlayerStopPlaySig:
        if (crswi__holds(sig, sizeof(AudioPlayerStopPlayRec)))
            mySwiMgr.audioPlayerStopPlay(result, reinterpret_cast<AudioPlayerStopPlayRec*>(sig));
        break;
    case AudioPlayerStopRecordSig:
        if (crswi__holds(sig, sizeof(AudioPlayerStopRecordRec)))
            mySwiMgr.audioPlayerStopRecord(result, reinterpret_cast<AudioPlayerStopRecordRec*>(sig));
        break;
    case AudioPlayerPlayEndSig: forward(sig, audioPlayerEndOriginOffset, "Fwd AudioPlayerPlayEnd to originProcId"); break;
    case AudioPlayerRecordEndSig:
        forward(sig, audioPlayerEndOriginOffset, "Fwd AudioPlayerRecordEnd to originProcId");
        break;
    case AudioPlayerStartMusicOnHoldSig:
        if (crswi__holds(sig, offsetof(AudioPlayerStartMusicOnHoldRec, list)))
            mySwiMgr.audioPlayerStartMusicOnHold(result, reinterpret_cast<AudioPlayerStartMusicOnHoldRec*>(sig));
        break;
    case AudioPlayerStopMusicOnHoldSig:
        if (crswi__holds(sig, sizeof(AudioPlayerStopPlayRec)))
            mySwiMgr.audioPlayerStopMusicOnHold(result, reinterpret_cast<AudioPlayerStopPlayRec*>(sig));
        break;
    case AudioPlayerPortQuerySig: answerAudioPlayerPort(sig); break;
    case WavePlayerCodecTypeSig:
        if (crswi__holds(sig, sizeof(WavePlayerResultRec)))
            mySwiMgr.wavePlayerSentCodecType(result, reinterpret_cast<WavePlayerCodecTypeRec*>(sig));
        break;
    case WavePlayerPlayedSig:
        if (crswi__holds(sig, sizeof(WavePlayerResultRec)))
            mySwiMgr.wavePlayerPlayed(result, reinterpret_cast<WavePlayerPlayedRec*>(sig));
        break;
    case WavePlayerRecordedSig:
        if (crswi__holds(sig, sizeof(WavePlayerResultRec)))
            mySwiMgr.wavePlayerRecorded(result, reinterpret_cast<WavePlayerRecordedRec*>(sig));
        break;
    default:
        reportUnknownSignalMinor(static_cast<unsigned short>(switchFamilyOf(sig->sigNo)),
                                 static_cast<unsigned short>(switchOperationOf(sig->sigNo)));
        break;
    }
}

void CrSwiContC::answerAudioPlayerPort(SigRec*& sig)
{
    if (!crswi__holds(sig, audioPlayerPortOffset + 2)) return;
    const SmPortReferenceC port =
        CrSwiAsynchProxyC::getPortRef(SmPortInterfaceTypeC::AudioPlayer, CrSwiAsynchProxyC::getLocalNodeId());
    auto* copy = static_cast<SigRec*>(OsLibDeviceSynchFacadeC::allocCopy(reinterpret_cast<void**>(&sig)));
    if (copy == nullptr) return;
    const unsigned short net = htons(port);
    memcpy(reinterpret_cast<unsigned char*>(copy) + audioPlayerPortOffset, &net, sizeof net);
    OsLibDeviceSynchFacadeC::send(&copy, OsLibDeviceSynchFacadeC::sender(&sig));
}
