#pragma once
// A mixer (ACM): joins the speech of more than two parties on a DSP. Each
// party reaches it through a mixer path, which registers its pointer to
// the mixer so that the pointer is nulled when the mixer goes first.
// Used only on the switching process's thread.

#include "CrAcmPtr2PtrC.h"
#include "CrAcsC.h"
#include "CrConChannelEndC.h"

#include <string>

class CrAceC;

enum CrConConnIntrusionPartyEnum : unsigned {
    CrConIntrusionIntrudee = 0,
    CrConIntrusionPeer = 1,
    CrConIntrusionIntruder = 2,
};

class CrAcmC : public CrAcsC, public CrAcmPtr2PtrC {
public:
    CrAcmC() = default;
    ~CrAcmC() override = default;

    CrAcsTypeEnum getAcsType() const override { return CrAcsTypeMixerBase; }

    virtual bool setAccess(CrConErrorC& result, unsigned char party, unsigned connId, CrConChannelEndC const& end,
                           CrAceC* ace) = 0;
    virtual bool resetAccess(CrConErrorC& result, unsigned char party, unsigned connId) = 0;
    virtual bool resetAccess(CrConErrorC& result, unsigned connId) = 0;
    virtual bool connect(CrConErrorC& result, unsigned char party);
    virtual bool removeParty(CrConErrorC& result, unsigned char party);
    virtual bool startMuteConnection(unsigned char party, unsigned connId);
    virtual bool stopMuteConnection(unsigned char party, unsigned connId);
    virtual CrAceC* getAcePointer(CrConConnIntrusionPartyEnum party);

protected:
    enum TraceKindEnum : unsigned {
        TraceResetAccess = 8,
        TraceDisconnect = 11,
        TraceConference = 12,
        TraceIntrusion = 13,
        TraceCallWaiting = 14,
        TraceAnnouncement = 15,
        TraceStartMute = 30,
        TraceStopMute = 31,
        TraceConnectTone = 35,
        TraceDisconnectTone = 37,
        TraceChangeTone = 39,
        TraceSetAccess = 70,
    };

    // The ACS record of an operation's start (0x6E02), with two slots
    // where the kind carries them.
    void trace(TraceKindEnum kind) const;
    void trace(TraceKindEnum kind, CrConTimeSlotC const& first, CrConTimeSlotC const& second) const;
    // An ACM error note (0x6E05).
    void note(std::string const& text) const;
    // The note, then the error and connection id in the caller's record;
    // always false.
    bool fail(CrConErrorC& result, std::string const& text, CrConErrorC::SwitchingError error, unsigned connId) const;
    // The owner rule of the access operations: the first one takes the
    // mixer for its connection, later ones must come from the same.
    bool ownedByOther(unsigned connId) const { return ownerConnId() != 0 && ownerConnId() != connId; }
};

// "%d" of a note filled in.
std::string cracm__format(char const* text, int value);
