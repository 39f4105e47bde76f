#pragma once
// What a connect request carries to a resource, one record class per kind:
// the request server fills one, the kind's connect checks its class and
// copies what it needs, the record goes when connect returns.

#include "CrDspResourceIdC.h"
#include "CrDspToneEnums.h"
#include "CrDspValues.h"

#include "ArMedCodecType.h"
#include "CrConTimeSlotC.h"
#include "CrIPInformationC.h"
#include "SmPortReferenceC.h"

class CrDspResourceConInfoC {
public:
    virtual ~CrDspResourceConInfoC() = default;

    CrDspResourceIdC resourceId;
};

// Owner process and two values it chose, written into every event.
struct CrDspEventOwnerS {
    unsigned ownerProcess;
    unsigned signalId1;
    unsigned signalId2;
};

class CrDspToneGenConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC timeSlot;
    crDspToneEnum tone;
    crDspAttenuationEnum attenuation;
};

class CrDspToneDetConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC timeSlot;
    CrDspEventOwnerS owner;
    bool detectionFlag;
};

class CrDspDialToneDetConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC timeSlot;
    crDspAttenuationEnum sensitivity;
    unsigned short detectionParameter;
    CrDspEventOwnerS owner;
};

class CrDspDectConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC pcmInput;
    CrConTimeSlotC pcmOutput;
    CrConTimeSlotC adpcmInput;
    CrConTimeSlotC adpcmOutput;
    unsigned short controlWord;
};

class CrDspIPMediaConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC inputSlot;
    CrConTimeSlotC outputSlot;
    unsigned short valueWord;  // the caller's echo setting
    // The first 388 bytes of the caller's record, copied as they lie.
    CrIPInformationC mediaParameters;
    SmPortReferenceC portReference;
    unsigned short bChannel;
    SmRtpLecTailLengthC lecTailLength;
    unsigned char rtpOption;
    CrDspEventOwnerS owner;
};

class CrDspSpiConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC timeSlot;
    unsigned direction;  // 0 plays, 0x100 records
    ArMedCodecType codec;
    unsigned char volume = 0;
};

class CrDspCallWaitingConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC firstSlot;
    CrConTimeSlotC secondSlot;
};

class CrDspIntrusionConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC slots[5];
    bool silent;  // an intrusion without tone
};

class CrDspAudioMixerConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC firstInput;
    CrConTimeSlotC secondInput;
    CrConTimeSlotC mixOutput;
};

class CrDspConferenceConInfoC : public CrDspResourceConInfoC {
public:
    // Transmit and receive slot of the first party, then of the second.
    CrConTimeSlotC slots[4];
};

class CrDspSimpleConnectConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC readSlot;
    CrConTimeSlotC writeSlot;
    crDspAttenuationEnum attenuation = crDspAttenuationEnum(0);
};

class CrDspFSKConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC timeSlot;
    unsigned hookState;
    unsigned frequency;
    unsigned short messageLength;
};

class CrDspCongToneDetConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC timeSlot;
    bool busyToneFlag;
    crDspAttenuationEnum attenuation;
    CrDspEventOwnerS owner;
};

class CrDspDualToneDetConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC timeSlot;
    CrDspEventOwnerS owner;
    bool firstFlag;
    bool secondFlag;
};

class CrDspAnalogModemConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC inputSlot;
    CrConTimeSlotC outputSlot;
    bool incoming;
};

class CrDspMFToneGenConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC timeSlot;
    bool forward;
    crDspToneEnum tone;
};

class CrDspMFToneDetConInfoC : public CrDspResourceConInfoC {
public:
    CrConTimeSlotC timeSlot;
    SmPortReferenceC portReference;
    unsigned short bChannel;
    bool forward;
    unsigned char decisionValues;
    unsigned char lowPower;
};
