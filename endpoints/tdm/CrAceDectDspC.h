#pragma once
// The DSP side of a DECT endpoint: one DECT processing resource that
// converts between the handset's ADPCM halves and the PCM slots of the
// connection, in both directions at once. Each change disconnects it and
// connects it again with all four slots, idle slots standing in for a
// direction not in use. After every connection a 512 ms timer (0x6F02)
// brings the switching process back to send the resource's update.

#include "CrAcsC.h"
#include "CrConTimeSlotC.h"
#include "CrDspResourceIdC.h"
#include "oseltimeout.h"

class CrAceDectC;
class CrConErrorC;

class CrAceDectDspC {
public:
    static constexpr unsigned MuteMs = 512;

    explicit CrAceDectDspC(CrAceDectC* ace);
    ~CrAceDectDspC();
    CrAceDectDspC(CrAceDectDspC const&) = delete;
    CrAceDectDspC& operator=(CrAceDectDspC const&) = delete;

    bool allocateResource(CrConErrorC& error);
    // New PCM write slot and ADPCM read slot (the handset's speech).
    bool connectTx(CrConErrorC& error, CrConTimeSlotC const& pcmWrite, CrConTimeSlotC const& adpcmRead,
                   CrAcsTypeEnum partner);
    // New PCM read slot and ADPCM write slot (what the handset hears).
    bool connectRx(CrConErrorC& error, CrConTimeSlotC const& pcmRead, CrConTimeSlotC const& adpcmWrite,
                   CrAcsTypeEnum partner);
    bool disconnectRx(CrConErrorC& error);
    bool disconnectTx(CrConErrorC& error);
    bool freeResource(CrConErrorC& error);
    bool dectMute();
    void startMuteTmo();
    void stopMuteTmo();

    CrConTimeSlotC getPcmWriteTimeslot() const { return myPcmWriteTs; }
    CrConTimeSlotC getPcmReadTimeslot() const { return myPcmReadTs; }
    void display() const;

    // The control word of the conversion for a partner of that type.
    static unsigned short echoSetting(CrAcsTypeEnum partner);

private:
    enum class DirectionE { Send, Receive };

    bool connectDirection(CrConErrorC& error, DirectionE direction, CrConTimeSlotC const& pcm,
                          CrConTimeSlotC const& adpcm, CrAcsTypeEnum partner);
    bool disconnectDirection(CrConErrorC& error, DirectionE direction);
    // The resource taken when needed, then connected with the four slots.
    bool allocateAndConnect();
    bool disconnectResource(CrConErrorC& error);
    void idle(DirectionE direction);
    void trace(char const* text) const;

    CrDspResourceIdC myResourceId;
    CrAcsTypeEnum myPartnerType = CrAcsTypeNone;
    bool myConnected = false;
    bool myReceiveActive = false;
    bool mySendActive = false;
    CrAceDectC* myAce;
    CrConTimeSlotC myPcmWriteTs;
    CrConTimeSlotC myAdpcmReadTs;
    CrConTimeSlotC myPcmReadTs;
    CrConTimeSlotC myAdpcmWriteTs;
    OseTmoCancelInfo myMuteTmo{0, 0};
};
