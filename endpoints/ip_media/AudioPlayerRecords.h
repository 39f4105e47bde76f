#pragma once
// Requests of family 0xA8 to the audio player. Network order from byte 8.

#include "CrConCodecListEnum.h"
#include "CrConTimeSlotC.h"
#include "SignalT.h"

#include <cstddef>

// A play mode of 0 or above 5 is taken as 3.
enum ArPlayModeEnu : unsigned {
    ArPlayOnceEach = 1,
    ArPlayEachLooped = 2,
    ArPlayListOnce = 3,
    ArPlayListLooped = 4,
    ArPlayWithoutConnection = 5,
};
// Any other value records the endpoint's receive slot.
enum ArRecordModeEnu : unsigned {
    ArRecordHighwayZero = 2,
    ArRecordGivenSlot = 3,
};

enum AudioPlayerSigEnu : unsigned {
    AudioPlayerPlayFileSig = 0xA800,
    AudioPlayerRecordFileSig = 0xA801,
    AudioPlayerStopPlaySig = 0xA802,
    AudioPlayerStopRecordSig = 0xA803,
    AudioPlayerPlayAnswerSig = 0xA804,
    AudioPlayerRecordAnswerSig = 0xA805,
    AudioPlayerPlayEndSig = 0xA806,
    AudioPlayerRecordEndSig = 0xA807,
    AudioPlayerStartMusicOnHoldSig = 0xA808,
    AudioPlayerStopMusicOnHoldSig = 0xA809,
    AudioPlayerRecordFile2Sig = 0xA80A,
};

// 0xA800, 36 bytes and the name bytes.
struct AudioPlayerPlayFileReqRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<unsigned> origin;
    SignalT<ArPlayModeEnu> playMode;
    SignalT<unsigned short> numberOfFiles;
    SignalT<unsigned short> nameLength;
    SignalT<CrConCodecListEnum> codecList;
    char name[4];
};
static_assert(offsetof(AudioPlayerPlayFileReqRec, name) == 32 && sizeof(AudioPlayerPlayFileReqRec) == 36, "play file");
// The bytes before the names.
const unsigned audioPlayerPlayHeadSize = offsetof(AudioPlayerPlayFileReqRec, name);

// 0xA801 and 0xA80A, 48 bytes and the name bytes.
struct AudioPlayerRecordFileReqRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
    SignalT<unsigned> origin;
    SignalT<ArRecordModeEnu> recordMode;
    SignalT<unsigned> codec;
    CrConTimeSlotC::BaseType slot;
    SignalT<unsigned short> nameLength;
    unsigned char unused38[2];
    SignalT<CrConCodecListEnum> codecList;
    char name[4];
};
const unsigned audioPlayerRecordHeadSize = offsetof(AudioPlayerRecordFileReqRec, name);
static_assert(offsetof(AudioPlayerRecordFileReqRec, slot) == 28 && offsetof(AudioPlayerRecordFileReqRec, name) == 44 &&
                  sizeof(AudioPlayerRecordFileReqRec) == 48,
              "record file");

// 0xA802 stop play, 0xA803 stop record and 0xA809 stop music on hold, 16
// bytes.
struct AudioPlayerStopPlayRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned> channel;
};
static_assert(sizeof(AudioPlayerStopPlayRec) == 16, "stop play");
struct AudioPlayerStopRecordRec : AudioPlayerStopPlayRec {};

// 0xA806 play end and 0xA807 record end to the requester, 20 bytes: port
// reference and channel as the wave player gave them.
struct AudioPlayerEndRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    SignalT<unsigned> origin;
    SignalT<unsigned> result;
};
static_assert(sizeof(AudioPlayerEndRec) == 20, "play or record end");

// 0xA808 start music on hold: the list of files from byte 22, its length
// NUL included; the signal is that many bytes longer than 24.
struct AudioPlayerStartMusicOnHoldRec {
    unsigned sigNo;
    unsigned unused4;
    SignalT<bool> flag;
    unsigned char unused9;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    unsigned char highway;
    unsigned char slot;
    unsigned char volume;
    unsigned char unused17;
    SignalT<unsigned short> numberOfFiles;
    SignalT<unsigned short> listLength;
    char list[2];
};
static_assert(offsetof(AudioPlayerStartMusicOnHoldRec, highway) == 14 &&
                  offsetof(AudioPlayerStartMusicOnHoldRec, numberOfFiles) == 18 &&
                  offsetof(AudioPlayerStartMusicOnHoldRec, list) == 22 && sizeof(AudioPlayerStartMusicOnHoldRec) == 24,
              "start music on hold");
