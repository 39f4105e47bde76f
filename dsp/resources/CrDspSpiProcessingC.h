#pragma once
// The wave player and recorder channels of a DSP's SPI processing: coded
// speech played into an H8M slot or recorded from one (kinds 11, 12, 13),
// and the FPGA channel that stands for kind 13 on the DSPs of resource
// row 4, set up by a signal of its own instead of a DSP command.

#include "CrDspResourceC.h"

#include "ArMedCodecType.h"
#include "CrConTimeSlotC.h"

class CrDspSpiProcessingBaseC : public CrDspResourceC {
public:
    CrDspSpiProcessingBaseC(CrDspDataC* owner, CrDspResourceEnumC const& type);

    bool connect(CrDspResourceConInfoC* conInfo) override;
    bool disconnect() override;
    bool reconnect() override;
    void display() const override;

    // Where the client's driver signals go: the DSP's location, its driver
    // process and device handle.
    unsigned short getSlotId() const;
    unsigned getDspProcId() const;
    unsigned long long getDspDevPtr() const;

    bool isRecorder() const { return myDirection != 0; }

protected:
    // The first monitor line of the kind; null for none.
    virtual char const* heading() const { return nullptr; }

    CrConTimeSlotC myTimeSlot;
    unsigned myDirection = 0;
    ArMedCodecType myCodec;
    unsigned char myVolume = 0;
};

class CrDspSpiG729G711ProcessingC : public CrDspSpiProcessingBaseC {
public:
    explicit CrDspSpiG729G711ProcessingC(CrDspDataC* owner);

private:
    char const* heading() const override;
};

class CrDspSpiG729ProcessingC : public CrDspSpiProcessingBaseC {
public:
    explicit CrDspSpiG729ProcessingC(CrDspDataC* owner);

private:
    char const* heading() const override;
};

class CrDspSpiG711ProcessingC : public CrDspSpiProcessingBaseC {
public:
    explicit CrDspSpiG711ProcessingC(CrDspDataC* owner);

private:
    char const* heading() const override;
};

class CrDspFpgaSpiProcessingC : public CrDspSpiProcessingBaseC {
public:
    explicit CrDspFpgaSpiProcessingC(CrDspDataC* owner);

    bool disconnect() override;
    bool reconnect() override;
    void display() const override {}
};

// The FPGA channel's set-up, handed to the DSP's queue like a command.
enum : unsigned { DspFpgaSpiSetUpSig = 0x4749 };

struct DspFpgaSpiSetUpRec {
    unsigned sigNo;
    unsigned unused4;
    unsigned char dspId;
    unsigned char unused9[7];
    unsigned long long dspDevice;
    unsigned short channel;
    unsigned short unused26;
    CrConTimeSlotC::BaseType timeSlot;
    unsigned direction;
};
static_assert(sizeof(DspFpgaSpiSetUpRec) == 40, "0x4749");
