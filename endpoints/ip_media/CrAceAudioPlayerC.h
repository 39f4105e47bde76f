#pragma once
// Endpoint of the node's audio player port.

#include "CrAceC.h"

struct AudioPlayerPlayFileReqRec;
struct AudioPlayerStopPlayRec;
struct AudioPlayerRecordFileReqRec;
struct AudioPlayerStopRecordRec;
struct AudioPlayerStartMusicOnHoldRec;
struct WavePlayerCodecTypeRec;
struct WavePlayerPlayedRec;
struct WavePlayerRecordedRec;

class CrAceAudioPlayerC : public CrAceC {
    using CrAceC::CrAceC;
public:
    virtual bool audioPlayerPlay(CrConErrorC& result, AudioPlayerPlayFileReqRec* request) = 0;
    virtual bool audioPlayerStopPlay(CrConErrorC& result, AudioPlayerStopPlayRec* request) = 0;
    virtual bool audioPlayerRecord(CrConErrorC& result, AudioPlayerRecordFileReqRec* request) = 0;
    virtual bool audioPlayerStopRecord(CrConErrorC& result, AudioPlayerStopRecordRec* request) = 0;
    virtual bool wavePlayerSentCodecType(CrConErrorC& result, WavePlayerCodecTypeRec* report) = 0;
    virtual bool wavePlayerPlayed(CrConErrorC& result, WavePlayerPlayedRec* report) = 0;
    virtual bool wavePlayerRecorded(CrConErrorC& result, WavePlayerRecordedRec* report) = 0;
    virtual bool audioPlayerStartMusicOnHold(CrConErrorC& result, AudioPlayerStartMusicOnHoldRec* request) = 0;
    virtual bool audioPlayerStopMusicOnHold(CrConErrorC& result, AudioPlayerStopPlayRec* request) = 0;
};
