#pragma once
// One DSP channel that turns the fax signal of an H8M slot into a T.38
// stream and back (kind 24). Its port reference and B channel name the
// endpoint in its events.

#include "CrDspIpMediaProcessingC.h"

class CrDspT38ProcessingC : public CrDspIpMediaProcessingC {
public:
    explicit CrDspT38ProcessingC(CrDspDataC* owner);

    // A record of CrDspIPMediaConInfoC: slots, T.38 parameters, endpoint.
    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool disconnect() override;
    bool reconnect() override;
    void display() const override;

private:
    void resetParameters();
    unsigned short rateWord() const;

    bool myFillBitRemoval = false;
    unsigned myRateManagement = 0;
    unsigned myMaxBitRate = 7;
    unsigned short myMaxBuffer = 200;
    unsigned short myMaxDatagram = 72;
    unsigned myUdpErrorCorrection = 0;
};
