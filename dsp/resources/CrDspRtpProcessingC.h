#pragma once
// One DSP channel that turns the speech of an H8M slot into an RTP stream
// and back: G.711, or G.729 and G.711, each with or without SRTP (kinds 7
// to 10). Its keys go to the DSP's driver directly before its set-up.

#include "CrDspIpMediaProcessingC.h"
#include "CrDspRtpDtmfDirEnum.h"
#include "CrDspToneEnums.h"
#include "CrDspValues.h"

#include "ArMedCodecType.h"
#include "ArMedCryptoEntry.h"

class CrDspRtpProcessingC : public CrDspIpMediaProcessingC {
public:
    CrDspRtpProcessingC(CrDspDataC* owner, CrDspResourceEnumC const& type);

    // A record of CrDspIPMediaConInfoC. With a first crypto text, both texts
    // must give a suite and a key, else the channel stays idle: SRTP never
    // runs with a known key nor turns into plain RTP unasked.
    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool disconnect() override;
    // The update, then the set-up; the set-up's result. Keys are not sent
    // again.
    bool reconnect() override;
    void display() const override;

    // A new value word, and the DTMF tone the channel sends one way.
    bool update(unsigned short value, crDspToneEnum tone, CrDspRtpDtmfDirEnum direction);

    unsigned short getValueWord() const { return myValueWord; }
    unsigned short getRtpDtmfCtrlWord() const { return myRtpDtmfCtrlWord; }

private:
    bool sendUpdate(unsigned short valueWord);
    unsigned short codecWord() const;
    unsigned short payloadWord() const;
    unsigned short eventWord() const;
    void traceSetUp() const;

    unsigned short myValueWord = 0;
    unsigned short myRtpDtmfCtrlWord = 0;
    ArMedCodecType myCodec;
    unsigned myFrameLength = 0;
    unsigned short myTelEventPayloadType = 0xFFFF;
    bool myTelEvents = false;
    unsigned char myRtpOption = 0;
    bool myVad = false;
    bool myPassthrough = false;
    ArMedCryptoSuiteEnu myCryptoSuite = ArMedCryptoSuiteUnknown;
    SmRtpLecTailLengthC myLecTailLength;
};
