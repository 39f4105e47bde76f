#pragma once
// What the DSP client says to the DSP driver process of a resource's DSP
// itself (wave player and recorder, FSK receiver and sender), and the
// recorder stop it asks of crDspManProc. Host order, unnamed bytes 0.

#include <cstdint>

class CrDspResourceIdC;

enum : unsigned {
    DspWavePlayerStartSig = 0x470E,
    DspWavePlayerStopSig = 0x470F,
    DspWaveRecorderStartSig = 0x4710,
    DspWaveRecorderStopSig = 0x4711,
    DspWaveRecorderStopTmoSig = 0x4712,
    DspWaveRecorderStoppedSig = 0x4713,
    DspWavePlayerStartedSig = 0x4719,
    DspFskReceiverParamsSig = 0x4732,
    DspFskReceiverStopSig = 0x4733,
    DspFskMessageSig = 0x4735,
    DspFskSenderStopSig = 0x4736,
};

// 0x470E (40 bytes) and 0x4710 (40 bytes, without process and codec).
struct DspWaveStartRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char unused8[8];
    std::uint64_t dspDevice;
    std::uint16_t portReference;
    std::uint16_t value;
    std::uint16_t channel;
    std::uint16_t unused30;
    std::uint32_t process;
    std::uint32_t codec;
};
static_assert(sizeof(DspWaveStartRec) == 40, "0x470E");

// 0x470F (48 bytes), 0x4733 and 0x4736 (32 bytes), 0x4732 (40 bytes) and
// 0x4735 (48 bytes and the message behind the first six).
struct DspDriverChannelRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char unused8[8];
    std::uint64_t dspDevice;
    std::uint16_t channel;
    std::uint16_t unused26;
    std::uint32_t signalId1;
    std::uint32_t signalId2;
    std::uint32_t ownerProcess;
    std::uint16_t length;
    unsigned char message[6];
};
static_assert(sizeof(DspDriverChannelRec) == 48, "0x470F");

// 0x4711 from the client, forwarded to the driver; the manager's timed
// copy 0x4712, forwarded as 0x4713. The manager names the recorder by its
// DSP and resource id, never by an address.
struct DspWaveStopRec {
    unsigned sigNo;
    unsigned unused4;
    std::uint32_t requestNumber;  // of the client's stop; the copy's own token
    unsigned unused12;
    std::uint64_t dspDevice;
    std::uint16_t channel;
    std::uint16_t unused26;
    unsigned unused28;
    CrDspResourceIdC* resourceId;
    std::uint16_t recorderId;
    unsigned char dspId;
    unsigned char unused43[5];
};
static_assert(sizeof(DspWaveStopRec) == 48, "0x4711");
