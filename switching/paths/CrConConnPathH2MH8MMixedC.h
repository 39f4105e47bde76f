#pragma once
// What the paths between an endpoint on an H2M slot and one on H8M share.
// The H8M endpoint uses its end of a channel as on the H8M path (handing
// its own transmit slot over); the H2M endpoint's end is copied to and
// from its H2M slot by two DSP simple connects, and its sides are
// connected with undefined ends. The send simple connect serves the send
// direction (party 1 to party 2) whichever side is on H2M.

#include "CrConConnPathC.h"
#include "CrDspResourceIdC.h"

class CrConChannelC;

class CrConConnPathH2MH8MMixedC : public CrConConnPathC {
public:
    ~CrConConnPathH2MH8MMixedC() override;

    bool connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    bool connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) override;
    void disconnect(CrConErrorC& result) override;
    void disconnectSend(CrConErrorC& result) override;
    void disconnectReceive(CrConErrorC& result) override;
    bool allocate(CrConErrorC& result) override;
    bool deallocate(CrConErrorC& result) override;
    bool removeAceWriteAccess(CrAceC* ace) override;
    bool removeAceReadAccess(CrAceC* ace) override;
    bool restoreAceReadAccess(CrAceC* ace) override;
    bool restoreAceWriteAccess(CrAceC* ace) override;
    bool setRxTs(CrAceC* ace, CrConTimeSlotC& slot) override;
    bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender) override;
    bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender) override;

    CrConChannelC* getConnChannel() const { return myConnChannel; }

protected:
    // Which party is on H2M, the trace record of an allocation, and which
    // notes the class sends: the simple-connect notes also from the one-way
    // connects, and a " Disconnect SimpleConnect" note of each direction
    // ("send"/"receive" added) or only from the read-access removal and
    // setRxTs.
    struct VariantS {
        bool h2mLeft;
        unsigned record;
        bool oneWayNotes;
        bool directionalNotes;
    };
    CrConConnPathH2MH8MMixedC(char const* name, VariantS const& variant, unsigned connId, CrAceC* ace1, CrAceC* ace2);

    // The H8M party's own transmit slot to the channel's end, and back.
    bool h8mSlotToPath();
    void h8mSlotToEnd();

private:
    CrAceC* h2mAce() const { return myVariant.h2mLeft ? getMyAcePtr1() : getMyAcePtr2(); }
    CrAceC* h8mAce() const { return myVariant.h2mLeft ? getMyAcePtr2() : getMyAcePtr1(); }
    // The direction from the H2M party to the H8M party.
    bool outward(bool send) const { return send == myVariant.h2mLeft; }
    CrConChannelEndC h2mEnd() const;
    CrConChannelEndC h8mEnd() const;
    CrConChannelEndC undefinedEnd() const;
    CrDspResourceIdC& simpleConnectOf(bool send) { return send ? myTxSimpleConnectId : myRxSimpleConnectId; }
    bool& activeOf(bool send) { return send ? myTxActive : myRxActive; }
    bool& connectedOf(bool send) { return send ? myTxConnected : myRxConnected; }
    bool missingPartyOrChannel(unsigned place) const;
    // The H2M party's slot; false unless it is a whole byte.
    bool h2mSlot(CrConTimeSlotC& slot) const;
    // The simple connect of a direction between the H2M slot and the H2M
    // party's end (or the given slot); noted: the switching note first.
    bool joinSimpleConnect(bool send, bool noted, CrConTimeSlotC const* given = nullptr);
    void leaveSimpleConnect(bool send, bool fromAccessOrRxTs);
    // Write and read access of a direction; allowed when both sides may
    // connect now. A failure takes back what it took.
    bool takeAccesses(CrConErrorC& result, bool send, bool& allowed);
    void dropAccesses(bool send);
    // Both sides and the simple connect of a direction, undone on failure.
    bool connectSides(CrConErrorC& result, bool send, bool noted);
    // The connection stored; false (with its error) unless the H2M party
    // has a whole H2M slot.
    bool takeConnection(CrConErrorC& result, CrConConnectionC* connection, unsigned connId);
    bool connectOneWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId, bool send);
    void disconnectOneWay(CrConErrorC& result, bool send);
    // A direction stopped for an endpoint's own use; its accesses stay.
    bool stopDirection(bool send, bool readAccess);
    void releaseResources();

    VariantS myVariant;
    CrConChannelC* myConnChannel = nullptr;
    CrDspResourceIdC myTxSimpleConnectId;
    CrDspResourceIdC myRxSimpleConnectId;
};
