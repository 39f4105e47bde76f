#pragma once
// The resources that generate or detect in-band tones on one DSP channel,
// each on one H8M time slot: tone and MF tone generators; tone, robust
// tone, dial tone, congestion tone, dual tone and MF tone detectors.

#include "CrDspResourceC.h"
#include "CrDspToneEnums.h"
#include "DspSignals.h"

#include "CrConTimeSlotC.h"
#include "SmPortReferenceC.h"

struct CrDspEventOwnerS;

// The texts of one tone kind: its trace name, release line and monitor
// heading and title.
struct CrDspToneTextsS {
    char const* name;
    char const* releaseLine;
    char const* heading;
    char const* title;
};

// What the tone kinds share: the slot they work on and their command and
// trace steps.
class CrDspToneResourceC : public CrDspResourceC {
public:
    bool disconnect() override;
    bool reconnect() override;
    void display() const override;

    CrConTimeSlotC const& getTimeSlot() const { return myTimeSlot; }

protected:
    CrDspToneResourceC(CrDspResourceEnumC const& type, CrDspDataC* owner, unsigned function,
                       CrDspToneTextsS const& texts, bool generator);

    // The set-up words; their count.
    virtual unsigned setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const = 0;
    virtual void resetFields() = 0;
    // The third monitor line after "H8M h.sss<mode>", and a line of the
    // set-up trace before "<-----".
    virtual void displayDetails(char* out, unsigned size) const;
    virtual void traceSetUpDetails() const {}
    // The tone of a generator's connection line.
    virtual unsigned traceTone() const { return 0; }

    // Word 0: the function code with a level x 64.
    static unsigned short levelWord(unsigned function, unsigned level)
    {
        return static_cast<unsigned short>(function | level << 6);
    }
    // Slot + highway x 128 + 0x2000.
    unsigned short slotWord() const;
    char const* modeSuffix() const;

    CrConTimeSlotC myTimeSlot;

private:
    unsigned myFunction;
    CrDspToneTextsS const& myTexts;
    bool myGenerator;
};

class CrDspToneGeneratorC : public CrDspToneResourceC {
public:
    explicit CrDspToneGeneratorC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;

private:
    unsigned setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const override;
    void resetFields() override;
    void displayDetails(char* out, unsigned size) const override;
    unsigned traceTone() const override { return myTone; }

    crDspToneEnum myTone = crDspToneNone;
    crDspAttenuationEnum myAttenuation = crDspAttenuationDefault;
};

class CrDspMFToneGeneratorC : public CrDspToneResourceC {
public:
    explicit CrDspMFToneGeneratorC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;

private:
    unsigned setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const override;
    void resetFields() override;
    void displayDetails(char* out, unsigned size) const override;
    unsigned traceTone() const override { return myTone; }

    crDspToneEnum myTone = crDspToneNone;
    unsigned myMode = 0;  // 1 forward, 2 backward
};

// A detector that reports to an owner process.
class CrDspOwnedDetectorC : public CrDspToneResourceC {
public:
    unsigned getProcId() const { return myOwnerProcess; }
    unsigned getSigId1() const { return mySignalId1; }
    unsigned getSigId2() const { return mySignalId2; }

protected:
    using CrDspToneResourceC::CrDspToneResourceC;
    void takeOwner(CrDspEventOwnerS const& owner);
    // The slot and the owner of a connect; nullptr when the information is
    // of another kind.
    template <typename Info>
    Info* takeSlotAndOwner(CrDspResourceConInfoC* conInfo);
    void resetFields() override;

private:
    unsigned myOwnerProcess = 0;
    unsigned mySignalId1 = 0;
    unsigned mySignalId2 = 0;
};

class CrDspToneDetectorC : public CrDspOwnedDetectorC {
public:
    explicit CrDspToneDetectorC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;

private:
    unsigned setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const override;

    bool myDetectionFlag = false;
};

class CrDspRobustToneDetectorC : public CrDspOwnedDetectorC {
public:
    explicit CrDspRobustToneDetectorC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;

private:
    unsigned setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const override;
};

class CrDspDialToneDetectorC : public CrDspOwnedDetectorC {
public:
    explicit CrDspDialToneDetectorC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;

private:
    unsigned setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const override;
    void resetFields() override;
    void displayDetails(char* out, unsigned size) const override;

    crDspAttenuationEnum mySensitivity = crDspAttenuationDefault;
    unsigned short myDetectionParameter = 0;
};

class CrDspCongToneDetectorC : public CrDspOwnedDetectorC {
public:
    explicit CrDspCongToneDetectorC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;

private:
    unsigned setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const override;

    bool myBusyToneFlag = false;
    crDspAttenuationEnum myAttenuation = crDspAttenuationDefault;
};

class CrDspDualToneDetectorC : public CrDspOwnedDetectorC {
public:
    explicit CrDspDualToneDetectorC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;

private:
    unsigned setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const override;

    bool myFirstFlag = false;
    bool mySecondFlag = false;
};

class CrDspMFToneDetectorC : public CrDspToneResourceC {
public:
    explicit CrDspMFToneDetectorC(CrDspDataC* owner);
    bool connect(CrDspResourceConInfoC* conInfo) override;

    SmPortReferenceC getPortRef() const { return myPortRef; }
    unsigned short getBChannel() const { return myBChannel; }

private:
    unsigned setUpWords(unsigned short (&words)[DspCommandRec::maxWords]) const override;
    void resetFields() override;
    void traceSetUpDetails() const override;

    SmPortReferenceC myPortRef;
    unsigned short myBChannel = 0xFFFF;
    unsigned short myMode = 1;
    unsigned short myDecisionBit = 0;
    unsigned myAttenuation = crDspAttenuationDefault;
    unsigned short myLowPowerBit = 0;
};
