// Playing a list of WAV files: the list sent to the wave player whole or
// one name at a time, the DSP wave-file player set up once the file's codec
// is known, and music on hold that starts again by itself.

#include "CrAceAudioPlayerC.h"

#include "AudioPlayerRecords.h"
#include "CrAceHooks.h"
#include "CrAcsTrace.h"
#include "CrWplAsynchFacadeC.h"
#include "CrWplSignals.h"
#include "MyAceResourcesC.h"

#include "CrDspInterfaceC.h"
#include "OsLibDeviceSynchFacadeC.h"

#include <cstring>
#include <string>

namespace {

const unsigned short codeMusicRestart = 20318;
// A name shorter than this cannot name a WAV file.
const unsigned short shortestSent = 6;

unsigned playModeOf(unsigned mode) { return mode == 0 || mode > ArPlayWithoutConnection ? ArPlayListOnce : mode; }

}  // namespace

bool CrAceAudioPlayerC::replaceList(char const* list, unsigned short length)
{
    myList.reset(new char[length]);
    std::memcpy(myList.get(), list, length);
    myListLength = length;
    return true;
}

bool CrAceAudioPlayerC::audioPlayerPlay(CrConErrorC& result, AudioPlayerPlayFileReqRec* request)
{
    if (myActivity == Recording) return refuse(result, "Failed to start Audio File Player, it is still recording");
    const unsigned mode = playModeOf(request->playMode);
    if (connState() == 0 && mode != ArPlayWithoutConnection)
        return refuse(result, "Failed to start Audio File Player, no connection");
    if (myActivity == Playing) return refuse(result, "Failed to start Audio File Player, is already playing");
    myActivity = Idle;
    myOrigin = request->origin;
    myRequester = OsLibDeviceSynchFacadeC::sender(&request);
    myPlayMode = mode;
    myNumberOfFiles = request->numberOfFiles;
    myCodecList = request->codecList;
    myMusicOnHold = false;
    replaceList(request->name, request->nameLength);
    if (!findFirstFileNameAndSendStartPlayToWavePlayer(result)) return false;
    myActivity = Playing;
    return true;
}

bool CrAceAudioPlayerC::findFirstFileNameAndSendStartPlayToWavePlayer(CrConErrorC& result)
{
    if (!myList || myListLength == 0)
        return refuse(result, " Failed to start Audio File Player, no filename to play.");
    const unsigned short firstLength = static_cast<unsigned short>(strnlen(myList.get(), myListLength) + 1);
    bool loop = false;
    bool whole = false;
    if (myNumberOfFiles <= 1)
        loop = myPlayMode == ArPlayEachLooped || myPlayMode == ArPlayListLooped || myPlayMode == ArPlayWithoutConnection;
    else if (myPlayMode == ArPlayListLooped || myPlayMode == ArPlayListOnce)
        whole = true, loop = myPlayMode == ArPlayListLooped;
    const unsigned short length = whole ? myListLength : firstLength;
    const bool fits = length <= myListLength && myList[length - 1] == '\0';
    if (!fits || length < shortestSent)
        return refuse(result, "Failed to start Audio File Player, could not find file name");
    sendPlay(loop, whole ? myNumberOfFiles : 1, 0, length);
    myCurrentIndex = 1;
    myCurrentOffset = 0;
    return true;
}

bool CrAceAudioPlayerC::sendPlay(bool loop, unsigned short files, unsigned short offset, unsigned short length) const
{
    return CrWplAsynchFacadeC::sendPlay(myPortRef, static_cast<unsigned short>(myBChannel), loop, files, length,
                                        myList.get() + offset);
}

void CrAceAudioPlayerC::sendEnd(unsigned sigNo, WavePlayerResultRec const& report, unsigned result) const
{
    auto* end = static_cast<AudioPlayerEndRec*>(OsLibDeviceSynchFacadeC::allocSigClear(sizeof(AudioPlayerEndRec), sigNo));
    if (end == nullptr) return;
    end->portRef = report.portRef;
    end->channel = report.channel;
    end->origin = myOrigin;
    end->result = result;
    if (OsLibDeviceSynchFacadeC::send(&end, myRequester) != 1 && end != nullptr) OsLibDeviceSynchFacadeC::freeBuf(&end);
}

void CrAceAudioPlayerC::endPlayback(WavePlayerResultRec const& report, unsigned result)
{
    sendEnd(AudioPlayerPlayEndSig, report, result);
    freeSpareSlot(myResourcesP->myOwnWriteTs, myResourcesP->myWriteTs);
    myActivity = Idle;
}

bool CrAceAudioPlayerC::playFailed(WavePlayerResultRec const& report, bool stopped)
{
    if (myRequester == 0) return false;
    endPlayback(report, CrWplResultCannotOpen);
    if (!stopped) sendStopToWavePlayer();
    return false;
}

bool CrAceAudioPlayerC::wavePlayerSentCodecType(CrConErrorC& result, WavePlayerCodecTypeRec* report)
{
    const unsigned codec = report->value;
    if (codec == 0) {
        aceError(" Could not connect audio player: Codec unspecified");
        result.setError(CrConErrorC::SwitchingError(49));
        return false;
    }
    if (myCodecList == CrConCodecListG729 && codec != codecG729) {
        refuse(result, " Could not connect audio player: Codec doesn't match G.729 only resource");
        return playFailed(*report);
    }
    if (myPlayerData.player.isValid()) return playFailed(*report);
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    if (!dsp->allocWaveFilePlayer(myPlayerData.player, myCodecList)) {
        refuse(result, "Failed to start Wave File Player, could not allocate DSP resource");
        sendStopToWavePlayer();
        return playFailed(*report, true);
    }
    MyAceResourcesC& res = *myResourcesP;
    if (myPlayMode == ArPlayWithoutConnection && !res.myWriteTs.isDefined()) {
        if (crace__hooks().h8mAllocate(result, res.myOwnWriteTs))
            res.myWriteTs = res.myOwnWriteTs;
        else
            aceError("Failed to allocate timeslot for audio player load test");
    }
    char const* failure = nullptr;
    if (!res.myWriteTs.isDefined())
        failure = "Failed to start Wave File Player, write timeslot is undefined";
    else if (!dsp->connectWaveFilePlayer(myPlayerData.player, res.myWriteTs, SmPortReferenceC(report->portRef),
                                         report->channel, codec, myVolume))
        failure = "Failed to start Wave File Player, could not connect DSP resource";
    if (failure == nullptr) return true;
    refuse(result, failure);
    dsp->deallocResource(myPlayerData.player);
    return playFailed(*report);
}

bool CrAceAudioPlayerC::nextName(unsigned short& offset) const
{
    const std::size_t length = strnlen(myList.get() + offset, myListLength - offset);
    if (offset + length + 1 >= myListLength) return false;
    offset = static_cast<unsigned short>(offset + length + 1);
    return true;
}

bool CrAceAudioPlayerC::wavePlayerPlayed(CrConErrorC& result, WavePlayerPlayedRec* report)
{
    const unsigned outcome = report->value;
    if (outcome == CrWplResultIllegalFormat || outcome == CrWplResultNoFile) {
        cracs__note(outcome == CrWplResultIllegalFormat ? "AudioPlayer played, error: illegal file format)"
                                                        : "AudioPlayer played, error: file does not exist");
        if (myRequester != 0) endPlayback(*report, outcome);
        return true;
    }
    bool next = false;
    unsigned short offset = myCurrentOffset;
    unsigned short index = myCurrentIndex;
    if ((myNumberOfFiles > 1 && myPlayMode == ArPlayEachLooped) ||
        (myPlayMode == ArPlayOnceEach && myCurrentIndex < myNumberOfFiles)) {
        next = true;
        if (myCurrentIndex < myNumberOfFiles && nextName(offset)) {
            ++index;
        } else if (myPlayMode == ArPlayEachLooped) {
            offset = 0;
            index = 1;
        } else {
            refuse(result, "Failed to start Audio File Player, couldn't find new file name");
            next = false;
        }
    }
    sendStopToWavePlayer();
    releasePlayer();
    if (next) {
        const unsigned short length = static_cast<unsigned short>(strnlen(myList.get() + offset, myListLength - offset) + 1);
        if (offset + length <= myListLength) {
            myCurrentOffset = offset;
            myCurrentIndex = index;
            sendPlay(false, 1, offset, length);
            return true;
        }
        refuse(result, "Failed to start Audio File Player, couldn't find new file name");
    }
    if (myRequester == 0) {
        cracs__report('E', codeMusicRestart, static_cast<unsigned short>(myPortRef), myBChannel, myMusicOnHold);
        aceNote((" MOH restart - Filename: " + std::string(myList.get(), strnlen(myList.get(), myListLength))).c_str());
        if (!findFirstFileNameAndSendStartPlayToWavePlayer(result)) myActivity = Idle;
        return true;
    }
    // A playback whose last file could not be played says so.
    endPlayback(*report, outcome == CrWplResultCannotOpen ? outcome : unsigned(CrWplResultPlayed));
    return true;
}

void CrAceAudioPlayerC::releasePlayer()
{
    if (!myPlayerData.player.isValid()) return;
    CrDspInterfaceC* dsp = CrDspInterfaceC::getInstance();
    if (!dsp->disconnectWaveFilePlayer(myPlayerData.player))
        aceError("in Ace AudioPlayer audioPlayerStopPlay, Could not disconnect WaveFilePlayer");
    if (!dsp->deallocResource(myPlayerData.player))
        aceError("in Ace AudioPlayer audioPlayerStopPlay, could not dealoc DSP resource");
}

void CrAceAudioPlayerC::freeSpareSlot(CrConTimeSlotC& spare, CrConTimeSlotC& used)
{
    if (!spare.isDefined()) return;
    if (used == spare) used.setUndefined();
    crace__hooks().h8mFree(spare);
    spare.setUndefined();
}

void CrAceAudioPlayerC::stopPlayback()
{
    sendStopToWavePlayer();
    myList.reset();
    myListLength = 0;
    releasePlayer();
    freeSpareSlot(myResourcesP->myOwnWriteTs, myResourcesP->myWriteTs);
    myActivity = Idle;
}

bool CrAceAudioPlayerC::audioPlayerStopPlay(CrConErrorC&, AudioPlayerStopPlayRec*)
{
    if (myActivity == Playing) stopPlayback();
    myActivity = Idle;
    return true;
}

bool CrAceAudioPlayerC::audioPlayerStartMusicOnHold(CrConErrorC& result, AudioPlayerStartMusicOnHoldRec* request)
{
    if (myActivity != Idle) return refuse(result, "Failed to start audio player music on hold, is already playing");
    if (connState() != 0) {
        aceError("in Ace AudioPlayer Music On Hold, there is switched a connection");
        return false;
    }
    // The list is taken only within the signal, ended by its NUL.
    const unsigned size = OsLibDeviceSynchFacadeC::bufSize(&request);
    const unsigned head = offsetof(AudioPlayerStartMusicOnHoldRec, list);
    const unsigned length = size >= head ? unsigned(request->listLength) : 0;
    if (length == 0 || length > size - head || request->list[length - 1] != '\0')
        return refuse(result, "Failed to start Audio File Player, could not find file name");
    myResourcesP->myWriteTs = CrConTimeSlotC(request->highway, request->slot);
    myPlayMode = ArPlayEachLooped;
    myNumberOfFiles = request->numberOfFiles;
    myCodecList = CrConCodecListG711;
    myVolume = request->volume;
    // Music on hold has no requester: its end starts it again.
    myRequester = 0;
    myOrigin = 0;
    replaceList(request->list, static_cast<unsigned short>(length));
    if (!findFirstFileNameAndSendStartPlayToWavePlayer(result)) return false;
    myActivity = Playing;
    myMusicOnHold = true;
    return true;
}

bool CrAceAudioPlayerC::audioPlayerStopMusicOnHold(CrConErrorC& result, AudioPlayerStopPlayRec* request)
{
    if (!myMusicOnHold) return false;
    myMusicOnHold = false;
    audioPlayerStopPlay(result, request);
    // The slot came with the start; a later play must not write into it.
    myResourcesP->myWriteTs.setUndefined();
    return true;
}
