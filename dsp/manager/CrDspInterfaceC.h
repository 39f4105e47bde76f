#pragma once
// The blocking DSP client interface: each operation sends one request to
// crDspManProc and waits up to 5000 ms for its own answer, in the caller's
// thread.

#include "CrDspResourceIdC.h"
#include "CrDspRtpDtmfDirEnum.h"
#include "DspInterfaceRecords.h"

#include "ArMedCodecType.h"

#include "SmPortReferenceC.h"
#include "SmSlotIdC.h"

#include <cstdint>

class CrConTimeSlotC;
class CrIPInformationC;

// Process ids of crDspManProc and crDspMonProc, set when the program
// creates the threads (0 until then, and 0 for a thread it does not have).
extern std::uint32_t crDspManProc_;
extern std::uint32_t crDspMonProc_;

class CrDspInterfaceC {
public:
    static constexpr unsigned answerLimitMs = 5000;

    static CrDspInterfaceC* getInstance();

    bool deallocResource(CrDspResourceIdC& id);

    // Tone generators and detectors.
    bool allocToneGen(CrDspResourceIdC& id);
    bool connectToneGen(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, crDspToneEnum tone,
                        crDspAttenuationEnum attenuation);
    bool disconnectToneGen(CrDspResourceIdC const& id);
    bool allocToneDet(CrDspResourceIdC& id);
    bool allocRobustToneDet(CrDspResourceIdC& id);
    bool connectToneDet(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, unsigned owner, unsigned id1,
                        unsigned id2, bool flag);
    bool disconnectToneDet(CrDspResourceIdC const& id);
    bool allocDialToneDet(CrDspResourceIdC& id);
    bool connectDialToneDet(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, crDspAttenuationEnum attenuation,
                            unsigned short word, unsigned owner, unsigned id1, unsigned id2);
    bool disconnectDialToneDet(CrDspResourceIdC const& id);
    bool allocCongestionToneDetector(CrDspResourceIdC& id);
    bool connectCongestionToneDetector(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, bool flag,
                                       crDspAttenuationEnum attenuation, unsigned owner, unsigned id1, unsigned id2);
    bool disconnectCongestionToneDetector(CrDspResourceIdC const& id);
    bool allocDualToneDetector(CrDspResourceIdC& id);
    bool connectDualToneDetector(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, bool flagA, bool flagB,
                                 unsigned owner, unsigned id1, unsigned id2);
    bool disconnectDualToneDetector(CrDspResourceIdC const& id);
    bool allocMFToneGenerator(CrDspResourceIdC& id);
    bool connectMFToneGen(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, crDspToneEnum tone, bool flag);
    bool disconnectMFToneGen(CrDspResourceIdC const& id);
    bool allocMFToneDetector(CrDspResourceIdC& id);
    bool connectMFToneDetector(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, SmPortReferenceC portRef,
                               unsigned short bChannel, bool flag);
    bool disconnectMFToneDetector(CrDspResourceIdC const& id);
    // The MF detectors' settings of later connects; no answer.
    void setMFToneDetParams(bool lowPower, bool sendDecisionValues);

    // Handsfree: the manager has none, every request fails.
    bool allocHandsfree(CrDspResourceIdC& id);
    bool connectHandsfree(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB,
                          CrConTimeSlotC const& slotC, CrConTimeSlotC const& slotD, unsigned short word1,
                          unsigned short word2);
    bool handsfreeUpdate(CrDspResourceIdC const& id, unsigned short word1, unsigned short word2);
    bool disconnectHandsfree(CrDspResourceIdC const& id);

    // RTP and T.38 channels (CrDspIpMediaClient.cpp). G.711 (A-law or
    // u-law) and G.729 with or without SRTP, T.38; any other codec fails
    // without a request.
    bool allocIpMedia(CrDspResourceIdC& id, ArMedCodecType codec, bool srtp);
    // The DSP reads slotA and writes slotB; info stays untouched until the
    // call returns. On success the DSP's slot, its id and the channel that
    // carry the stream. Events go to crSwiContProc.
    bool connectIpMedia(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB,
                        unsigned short& slotOut, unsigned char& dspIdOut, unsigned short& channelOut,
                        CrIPInformationC const& info, unsigned short echoWord, SmPortReferenceC portRef,
                        unsigned short bChannel);
    bool rtpUpdate(CrDspResourceIdC const& id, unsigned short value, crDspToneEnum tone,
                   CrDspRtpDtmfDirEnum direction);
    bool disconnectIpMedia(CrDspResourceIdC const& id);

    // DECT processing, conferences and party mixers (CrDspMixerClient.cpp).
    bool allocDect(CrDspResourceIdC& id);
    // ADPCM input and output, PCM input and output, control word.
    bool connectDect(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB,
                     CrConTimeSlotC const& slotC, CrConTimeSlotC const& slotD, unsigned short word);
    bool changeDectTone(CrDspResourceIdC const& id, CrConTimeSlotC const& slot);
    bool dectUpdate(CrDspResourceIdC const& id, unsigned short word);
    bool dectUpdate(CrDspResourceIdC const& id);
    bool disconnectDect(CrDspResourceIdC const& id);
    bool allocCallWaiting(CrDspResourceIdC& id);
    bool connectCallWaiting(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB);
    bool callWaitingTone(CrDspResourceIdC const& id, CrConTimeSlotC const& slot);
    bool callWaitingDisconnectTone(CrDspResourceIdC const& id);
    bool disconnectCallWaiting(CrDspResourceIdC const& id);
    bool allocIntrusion(CrDspResourceIdC& id);
    bool connectIntrusion(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB,
                          CrConTimeSlotC const& slotC, CrConTimeSlotC const& slotD, CrConTimeSlotC const& slotE,
                          bool silent);
    bool intrusionTone(CrDspResourceIdC const& id, CrConTimeSlotC const& slot);
    bool intrusionDisconnectTone(CrDspResourceIdC const& id);
    bool disconnectIntrusion(CrDspResourceIdC const& id);
    bool allocAudioMixer(CrDspResourceIdC& id);
    // First input, second input, mix output.
    bool connectAudioMixer(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB,
                           CrConTimeSlotC const& slotC);
    bool disconnectAudioMixer(CrDspResourceIdC const& id);
    bool allocConference(CrDspResourceIdC& id);
    // Transmit and receive slot of the first party, then of the second.
    bool connectConference(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB,
                           CrConTimeSlotC const& slotC, CrConTimeSlotC const& slotD);
    // A party's transmit and receive slot.
    bool addToConference(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB);
    bool removeFromConference(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB);
    bool conferenceTone(CrDspResourceIdC const& id, CrConTimeSlotC const& slot);
    bool conferenceDisconnectTone(CrDspResourceIdC const& id);
    bool muteParty(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB);
    bool unmuteParty(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB);
    bool disconnectConference(CrDspResourceIdC const& id);
    // A simple connect held with a G711R channel of its DSP.
    bool allocSimpleDectConnect(CrDspResourceIdC& id);

    bool allocSimpleConnect(CrDspResourceIdC& id);
    bool allocQIRT7SimpleConnect(SmSlotIdC const& slot, CrDspResourceIdC& id);
    bool connectSimpleConnect(CrDspResourceIdC const& id, CrConTimeSlotC const& from, CrConTimeSlotC const& to,
                              crDspAttenuationEnum attenuation);
    bool disconnectSimpleConnect(CrDspResourceIdC const& id);
    bool allocTempSensor(CrDspResourceIdC& id);
    // The value goes later as 0x470C to process.
    bool readTemperatureSensor(CrDspResourceIdC const& id, unsigned process);
    // Takes a GPIO, writes the value's low byte, frees it.
    bool writeToGPIO(unsigned short value);

    // Takes the sensor, reads it into value (bits 9-0), frees it; false for
    // an error reading or none within 5000 ms (CrDspSensorClient.cpp).
    bool readTemperatureSensor(unsigned short& value);
    // FSK receiver and sender and the analog modem; the FSK connects give
    // the DSP driver its parameters or message first.
    bool allocFskDemodulator(CrDspResourceIdC& id);
    bool connectFskDemodulator(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, unsigned owner, unsigned id1,
                               unsigned id2, unsigned hookState);
    bool disconnectFskDemodulator(CrDspResourceIdC const& id);
    bool allocFskSender(CrDspResourceIdC& id);
    bool connectFskSender(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, unsigned owner, unsigned id1,
                          unsigned id2, unsigned short length, unsigned char const* bytes, unsigned hookState,
                          unsigned frequency);
    bool disconnectFskSender(CrDspResourceIdC const& id);
    bool allocAnalogModem(CrDspResourceIdC& id);
    // Output slot, input slot, incoming.
    bool connectAnalogModem(CrDspResourceIdC const& id, CrConTimeSlotC const& slotA, CrConTimeSlotC const& slotB,
                            bool flag);
    bool updateDisconnectV42(CrDspResourceIdC const& id);
    bool disconnectAnalogModem(CrDspResourceIdC const& id);

    // Wave player and recorder channels (CrDspWaveClient.cpp); the codec
    // list is a CrConCodecListEnum value.
    bool allocWaveFilePlayer(CrDspResourceIdC& id, unsigned codecList);
    bool allocWaveFileRecorder(CrDspResourceIdC& id, unsigned codecList);
    bool allocCallRecorder(CrDspResourceIdC& id);
    // The driver's start first, then the channel's set-up.
    bool connectWaveFilePlayer(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, SmPortReferenceC portRef,
                               unsigned short value, unsigned codec, unsigned char volume);
    bool disconnectWaveFilePlayer(CrDspResourceIdC const& id);
    // The channel's set-up first, then the driver's start.
    bool connectWaveFileRecorder(CrDspResourceIdC const& id, CrConTimeSlotC const& slot, SmPortReferenceC portRef,
                                 unsigned short value, unsigned codec);
    // Gives the id up at once; the manager releases the recorder a second
    // later. True whenever the manager answered.
    bool disconnectAndDeallocWaveFileRecorder(CrDspResourceIdC& id);
    static const unsigned wavePlayerLimitMs = 2000;

    // The DSP at an index runs its CPU test.
    bool dspCpuTest(unsigned char dspIndex);
    // Resets the DSPs of a module slot.
    bool dspModulReset(SmSlotIdC const& slot);

private:
    // The manager picks the DSP.
    static constexpr unsigned char anyDsp = 255;

    CrDspInterfaceC() = default;
    bool myAllocResource(CrDspResourceIdC& id, CrDspInterfaceActionEnu action, unsigned char dsp);
    bool myDisconnectResource(CrDspResourceIdC const& id);
};

// The process's one DSP interface, as most of its callers name it.
inline CrDspInterfaceC& crdsp__interface() { return *CrDspInterfaceC::getInstance(); }
