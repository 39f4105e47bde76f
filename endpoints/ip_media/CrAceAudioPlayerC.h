#pragma once
// Endpoint of the node's audio player port: plays lists of WAV files into a
// connection (or a given slot, for music on hold) and records a slot into a
// WAV file. The wave-player process does the file work; the endpoint holds
// the DSP wave-file player or recorder that moves the audio.

#include "CrAceC.h"
#include "CrConCodecListEnum.h"

#include <memory>

struct AudioPlayerPlayFileReqRec;
struct AudioPlayerStopPlayRec;
struct AudioPlayerRecordFileReqRec;
struct AudioPlayerStopRecordRec;
struct AudioPlayerStartMusicOnHoldRec;
struct WavePlayerCodecTypeRec;
struct WavePlayerPlayedRec;
struct WavePlayerRecordedRec;

class CrAceAudioPlayerC : public CrAceC {
public:
    struct RecorderDataRec {
        CrDspResourceIdC recorder;
    };
    struct PlayerDataRec {
        CrDspResourceIdC player;
    };
    enum ActivityEnu : unsigned { Idle = 0, Playing = 1, Recording = 2 };

    CrAceAudioPlayerC(SmPortReferenceC const& port, unsigned channel);
    ~CrAceAudioPlayerC() override;

    int getH2MHighwayTimeslot(unsigned char& highway, unsigned char& slot) const override;
    bool connectTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool changeTone(CrConErrorC& result, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation) override;
    bool disconnectTone(CrConErrorC& result) override;
    bool connectTxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool connectRxTs(CrConErrorC& result, CrConChannelEndC const& end) override;
    bool disconnectTxTs(CrConErrorC& result) override;
    bool disconnectRxTs(CrConErrorC& result) override;
    bool startMute(CrConErrorC& result) override;
    bool stopMute(CrConErrorC& result) override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome, crDspToneEnum tone) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& outcome) override;
    bool startDtmfReceiver(CrConErrorC& result, SmPortReferenceC const& port, unsigned channel,
                           ArSigSwitchProcessIdEnu replyProcess, SmPortReferenceC const& replyPort,
                           unsigned replyChannel, bool robust, bool detectionFlag, bool useOwnWriteSlot) override;
    bool stopDtmfReceiver(CrConErrorC& result) override;
    bool startRecording(CrConErrorC& result, SigRec* request) override;
    bool stopRecording(CrConErrorC& result) override;

    virtual bool audioPlayerPlay(CrConErrorC& result, AudioPlayerPlayFileReqRec* request);
    virtual bool audioPlayerStopPlay(CrConErrorC& result, AudioPlayerStopPlayRec* request);
    virtual bool audioPlayerRecord(CrConErrorC& result, AudioPlayerRecordFileReqRec* request);
    virtual bool audioPlayerStopRecord(CrConErrorC& result, AudioPlayerStopRecordRec* request);
    virtual bool wavePlayerSentCodecType(CrConErrorC& result, WavePlayerCodecTypeRec* report);
    virtual bool wavePlayerPlayed(CrConErrorC& result, WavePlayerPlayedRec* report);
    virtual bool wavePlayerRecorded(CrConErrorC& result, WavePlayerRecordedRec* report);
    virtual bool audioPlayerStartMusicOnHold(CrConErrorC& result, AudioPlayerStartMusicOnHoldRec* request);
    virtual bool audioPlayerStopMusicOnHold(CrConErrorC& result, AudioPlayerStopPlayRec* request);

    bool findFirstFileNameAndSendStartPlayToWavePlayer(CrConErrorC& result);
    void sendStopToWavePlayer() const;

protected:
    // The tests' fakes take the base's construction.
    using CrAceC::CrAceC;

private:
    // The codec number of G.729 in the player's requests.
    static constexpr unsigned char codecG729 = 3;

    // Error 44 (or the one given), the connection and terminal type 12, the
    // text to the switch monitor; false.
    bool refuse(CrConErrorC& result, char const* text,
                CrConErrorC::SwitchingError error = CrConErrorC::InternalError) const;
    // A feature the audio player has not: error 35 and 'E' 20218.
    bool refuseFeature(CrConErrorC& result, char const* text, unsigned p1 = 0, unsigned p2 = 0) const;
    // 0x3C00 of the names from the list's offset on.
    bool sendPlay(bool loop, unsigned short files, unsigned short offset, unsigned short length) const;
    // 0xA806 or 0xA807 to the requester.
    void sendEnd(unsigned sigNo, struct WavePlayerResultRec const& report, unsigned result) const;
    // The offset of the name after the current one; false at the list's end.
    bool nextName(unsigned short& offset) const;
    // The wave player stopped, the list freed, the player released.
    void stopPlayback();
    void releasePlayer();
    // The recorder stopped (its driver delivers the last block), or the
    // wave player when there is none.
    void stopRecorder();
    // A slot taken for a play or recording without connection goes back.
    static void freeSpareSlot(CrConTimeSlotC& spare, CrConTimeSlotC& used);
    // The end to the requester, the slot taken for the play given back.
    void endPlayback(struct WavePlayerResultRec const& report, unsigned result);
    // The end to the requester and the wave player stopped; false.
    bool playFailed(struct WavePlayerResultRec const& report, bool stopped = false);
    bool replaceList(char const* list, unsigned short length);
    bool moveConnection(CrConErrorC& result, bool transmit, bool connect, CrConTimeSlotC const* slot);

    RecorderDataRec myRecorderData;
    unsigned myPlayMode = 0;
    unsigned short myNumberOfFiles = 0;
    unsigned short myListLength = 0;
    std::unique_ptr<char[]> myList;
    unsigned short myCurrentOffset = 0;
    unsigned short myCurrentIndex = 0;
    PlayerDataRec myPlayerData;
    CrConCodecListEnum myCodecList = CrConCodecListEnum(0);
    unsigned char myVolume = 0;
    unsigned myActivity = Idle;
    unsigned myRequester = 0;
    unsigned myOrigin = 0;
    bool myMusicOnHold = false;
};
