#pragma once
// The wave player's signals: its requests and answers (family 0x3C) and the
// data signals that the DSP driver exchanges with it (family 0x47). Fields
// are in network byte order unless a comment says host order.

#include "SignalT.h"

#include <cstdint>

enum CrWplSigEnu : unsigned {
    CrWplFamily = 0x3C,
    WavePlayerPlaySig = 0x3C00,
    WavePlayerRecordSig = 0x3C01,
    WavePlayerStopSig = 0x3C02,
    WavePlayerIgnoredSig = 0x3C03,
    WavePlayerCodecTypeSig = 0x3C04,
    WavePlayerPlayedSig = 0x3C05,
    WavePlayerRecordedSig = 0x3C06,
    WavePlayerCallRecordingSig = 0x3C07,
    WavePlayerRecorderErrorSig = 0x3C08,
    WavePlayerRecorderStateSig = 0x3C09,
    DspSpiFamily = 0x47,
    DspSpiDataSig = 0x4714,
    DspSpiLastDataSig = 0x4715,
    DspSpiDataRequestSig = 0x4716,
    DspSpiDataPlayedSig = 0x4717,
};

enum CrWplWavePlayerStateEnu : unsigned {
    CrWplStateFailed = 0,
    CrWplStateStarted = 1,
    CrWplStateFirstData = 2,
    CrWplStateFileClosed = 3,
    CrWplStateEnded = 4,
};

enum CrWplWavePlayerErrorEnu : unsigned {
    CrWplErrorOpen = 1,
    CrWplErrorClose = 2,
    CrWplErrorWrite = 3,
    CrWplErrorRemove = 4,
};

// Results in 0x3C05 and 0x3C06 (values of CrConErrorC::SwitchingError).
enum CrWplResultEnu : unsigned {
    CrWplResultCannotOpen = 46,
    CrWplResultIllegalFormat = 47,
    CrWplResultNoFile = 48,
    CrWplResultCallRecordingFile = 55,
    CrWplResultPlayed = 70,
};

struct WavePlayerPlayRec {  // 0x3C00, list length + 20 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    SignalT<bool> loop;
    unsigned char padding13;
    SignalT<unsigned short> fileCount;
    SignalT<unsigned short> listLength;
    char list[2];
};

struct WavePlayerRecordRec {  // 0x3C01, name length + 20 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    SignalT<unsigned> codec;
    SignalT<unsigned short> nameLength;
    char name[2];
};

struct WavePlayerAddressRec {  // 0x3C02, 12 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
};

struct WavePlayerResultRec {  // 0x3C04 (codec), 0x3C05, 0x3C06 (result); 16 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    SignalT<unsigned> value;
};

// The same record by what it reports: the codec of the file (0x3C04), a
// file played (0x3C05), a recording failed (0x3C06).
struct WavePlayerCodecTypeRec : WavePlayerResultRec {};
struct WavePlayerPlayedRec : WavePlayerResultRec {};
struct WavePlayerRecordedRec : WavePlayerResultRec {};

struct WavePlayerCallRecordingRec {  // 0x3C07, name length + 1 + 32 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    SignalT<unsigned> codec;
    SignalT<unsigned char> minutesPerFile;
    SignalT<bool> overlap;
    SignalT<bool> numberedNames;
    unsigned char padding19;
    SignalT<unsigned short> firstNumber;
    unsigned char padding22[2];
    SignalT<unsigned> reference;
    char baseName[4];
};

struct WavePlayerRecorderErrorRec {  // 0x3C08, 20 bytes
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> error;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    SignalT<unsigned> reference;
};

struct WavePlayerRecorderStateRec {  // 0x3C09, 28 bytes, or name length + 29 with state 3
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned> state;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    SignalT<unsigned short> node;
    SignalT<unsigned short> fileNumber;
    SignalT<unsigned> reference;
    char name[4];
};

struct DspSpiDataRequestRec {  // 0x4716
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
    unsigned char unused12[2];
    std::uint16_t driverValue16;
    std::uint64_t driverValue64;
};

struct DspSpiDataRec {  // 0x4714, 0x4715: data length + 40 bytes
    unsigned sigNo;
    unsigned unused4;
    unsigned char unused8[8];
    std::uint64_t driverValue64;  // host order
    std::uint16_t portRef;        // host order
    std::uint16_t channel;        // host order
    std::uint16_t driverValue16;
    unsigned char unused30[2];
    std::uint32_t length;  // host order
    unsigned char data[4];
};

struct DspSpiDataPlayedRec {  // 0x4717
    unsigned sigNo;
    unsigned unused4;
    SignalT<unsigned short> portRef;
    SignalT<unsigned short> channel;
};

static_assert(sizeof(WavePlayerPlayRec) == 20, "list at 18");
static_assert(sizeof(WavePlayerRecordRec) == 20, "name at 18");
static_assert(sizeof(WavePlayerCallRecordingRec) == 32, "base name at 28");
static_assert(sizeof(WavePlayerRecorderErrorRec) == 20, "20 bytes");
static_assert(sizeof(WavePlayerRecorderStateRec) == 28, "name at 24");
static_assert(sizeof(DspSpiDataRequestRec) == 24, "driver value at 16");
static_assert(sizeof(DspSpiDataRec) == 40, "data at 36");

// Where the data (or text) begins; a data signal is its length + 40 bytes.
const unsigned DspSpiDataHeadSize = 36;
const unsigned DspSpiDataSize = 40;
const unsigned WavePlayerPlayHeadSize = 18;
const unsigned WavePlayerRecordHeadSize = 18;
const unsigned WavePlayerCallRecordingHeadSize = 28;
const unsigned WavePlayerRecorderStateHeadSize = 24;
// 0x3C09 with state 3: the name's length + 29 bytes.
const unsigned WavePlayerRecorderStateClosedSize = 29;
