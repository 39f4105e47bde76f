#pragma once
// The blocking DSP client interface: each operation sends one request to
// crDspManProc and waits up to 5000 ms for its own answer, in the caller's
// thread.

#include "CrDspResourceIdC.h"
#include "DspInterfaceRecords.h"

#include "SmPortReferenceC.h"
#include "SmSlotIdC.h"

#include <cstdint>

class CrConTimeSlotC;

// Process ids of crDspManProc and crDspMonProc, set when the program
// creates the threads (0 until then, and 0 for a thread it does not have).
extern std::uint32_t crDspManProc_;
extern std::uint32_t crDspMonProc_;

class CrDspInterfaceC {
public:
    static const unsigned answerLimitMs = 5000;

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

    // The DSP at an index runs its CPU test.
    bool dspCpuTest(unsigned char dspIndex);
    // Resets the DSPs of a module slot.
    bool dspModulReset(SmSlotIdC const& slot);

private:
    CrDspInterfaceC() = default;
    bool myAllocResource(CrDspResourceIdC& id, CrDspInterfaceActionEnu action, unsigned char dsp);
    bool myDisconnectResource(CrDspResourceIdC const& id);
};
