#pragma once
// DECT processing on one DSP channel: between the ADPCM half slots of a
// radio port and the PCM slots of the switching side, under a control word
// for the line's echo and mute functions. The PCM input reaches the DECT
// function through a virtual slot that a simple connect fills, so a tone
// for the handset only re-routes that simple connect.

#include "CrDspResourceC.h"

class CrDspDectProcessingC : public CrDspResourceC {
public:
    explicit CrDspDectProcessingC(CrDspDataC* owner);

    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool disconnect() override;
    bool reconnect() override;
    void display() const override;

    // A new PCM input slot.
    bool changeTone(CrConTimeSlotC const& slot);
    bool update(unsigned short controlWord);
    bool update() { return update(myControlWord); }
    unsigned short getCtrlWord() const { return myControlWord; }

    CrDspResourceIdC* hiddenPartner() override { return &myPcmPartner; }
    CrDspResourceIdC& getDectSimpleConnectResId() { return myPcmPartner; }
    void resetDectSimpleConnectResId() { myPcmPartner.setInvalid(); }

    // The homologation word masks every control word before it goes to the
    // DSP; the monitor's settings change its function bits.
    static unsigned short checkHomologation(unsigned short word) { return word & ourHomologationWord; }
    static unsigned short getHomologationWord() { return ourHomologationWord; }
    static void setTuningWord(unsigned short word) { ourTuningWord = word; }
    static unsigned short getTuningWord() { return ourTuningWord; }
    static void setSoftMute(bool on) { setBits(softMuteBits, on); }
    static void setArtificialEcho(bool on) { setBits(artificialEchoBits, on); }
    static void setLineEchoCanceller(bool on) { setBits(lineEchoCancellerBits, on); }
    static void setEchoSuppression(bool on) { setBits(echoSuppressionBits, on); }
    static bool getSoftMute() { return (ourHomologationWord & softMuteBits) != 0; }
    static bool getArtificialEcho() { return (ourHomologationWord & artificialEchoBits) != 0; }
    static bool getLineEchoCanceller() { return (ourHomologationWord & lineEchoCancellerBits) != 0; }
    static bool getEchoSuppression() { return (ourHomologationWord & echoSuppressionBits) != 0; }

private:
    static const unsigned short softMuteBits = 0x1000;
    static const unsigned short artificialEchoBits = 0x0800;
    static const unsigned short lineEchoCancellerBits = 0x0600;
    static const unsigned short echoSuppressionBits = 0x0100;
    static void setBits(unsigned short bits, bool on)
    {
        const unsigned word = on ? ourHomologationWord | bits : ourHomologationWord & ~bits;
        ourHomologationWord = static_cast<unsigned short>(word);
    }

    bool sendPcmPath(bool setUp);
    bool sendUpdate(unsigned short word);
    bool sendConnection(bool setUp);
    void traceSimple(char const* format) const;

    static unsigned short ourHomologationWord;
    static unsigned short ourTuningWord;

    CrConTimeSlotC myPcmOutput;
    CrConTimeSlotC myPcmInput;
    CrConTimeSlotC myAdpcmInput;
    CrConTimeSlotC myAdpcmOutput;
    unsigned short myControlWord = 0;
    unsigned short myFirstControlWord = 0;
    CrDspResourceIdC myPcmPartner;
    bool myPcmPathFlag = false;
    CrConTimeSlotC myVirtualSlot;
};
