#pragma once
// A path carries the media of one connection between two parties. Party 1
// is the left end, party 2 the right end; "send" runs from party 1 to
// party 2, "receive" the other way. The party pointers are registered with
// their endpoints, which clear them when they go: a party that is null
// (gone, or whose endpoint refused the registration) stops every operation
// at the null guards.

#include "CrAceC.h"
#include "CrConChannelEndC.h"
#include "CrAceEnums.h"
#include "CrConTimeSlotC.h"
#include "CrDspToneEnums.h"

class CrAcmC;
class CrConChannelC;
class CrConConnectionC;
class CrConErrorC;

class CrConConnPathC {
public:
    explicit CrConConnPathC(char const* name);
    CrConConnPathC(CrConConnPathC const&) = delete;
    CrConConnPathC& operator=(CrConConnPathC const&) = delete;
    virtual ~CrConConnPathC();

    // Send, then receive; a failed receive undoes the send.
    virtual bool connectTwoWay(CrConErrorC& result, CrConConnectionC* connection, unsigned connId);
    virtual bool connectSend(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) = 0;
    virtual bool connectReceive(CrConErrorC& result, CrConConnectionC* connection, unsigned connId) = 0;
    // Receive, then send.
    virtual void disconnect(CrConErrorC& result);
    virtual void disconnectSend(CrConErrorC& result) = 0;
    virtual void disconnectReceive(CrConErrorC& result) = 0;
    virtual bool allocate(CrConErrorC& result) = 0;
    virtual bool deallocate(CrConErrorC& result) = 0;
    // An endpoint takes a direction for its own use (tone, DTMF, mute) and
    // gives it back.
    virtual bool removeAceWriteAccess(CrAceC* ace) = 0;
    virtual bool removeAceReadAccess(CrAceC* ace) = 0;
    virtual bool restoreAceReadAccess(CrAceC* ace) = 0;
    virtual bool restoreAceWriteAccess(CrAceC* ace) = 0;
    virtual bool setRxTs(CrAceC* ace, CrConTimeSlotC& slot);
    virtual bool startDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender);
    virtual bool stopDtmfSign(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender);
    virtual bool getPeerH2MHwTs(CrAceC* ace, unsigned char& highway, unsigned char& slot);

    // The path that suits two endpoints; always one. The caller owns it.
    static bool evaluatePath(unsigned connId, CrAceC* ace1, CrAceC* ace2, CrConConnPathC*& path);
    // The path between an endpoint and one party of a mixer, chosen from
    // the mixer's kind; none for a kind without one.
    static bool evaluatePath(unsigned connId, CrAcmC* acm, unsigned char party, CrAceC* ace, CrConConnPathC*& path);

    // True (with a connection error trace) when the party is missing.
    static bool checkIfNullAce1(CrConConnPathC const* path, unsigned place);
    static bool checkIfNullAce2(CrConConnPathC const* path, unsigned place);
    static bool checkIfNullAce1and2(CrConConnPathC const* path, unsigned place);

    void setMyAcePtr1(CrAceC* ace) { registerParty(myAceP1, ace); }
    void setMyAcePtr2(CrAceC* ace) { registerParty(myAceP2, ace); }
    CrAceC* getMyAcePtr1() const { return myAceP1; }
    CrAceC* getMyAcePtr2() const { return myAceP2; }

    char const* name() const { return myName; }
    unsigned connectionId() const { return myConnectionId; }
    CrConConnectionC* connection() const { return myConnectionP; }
    bool txActive() const { return myTxActive; }
    bool rxActive() const { return myRxActive; }
    bool txConnected() const { return myTxConnected; }
    bool rxConnected() const { return myRxConnected; }

    static bool connectionTracing();

protected:
    // A connection error trace (0x6E05) for this path's connection, when
    // connection tracing is on.
    void traceConError(char const* text) const;
    void traceSwitchingNote(char const* text) const;
    void traceConnPath(unsigned kind) const;
    // Each party gets the other's kind; 0 clears both.
    void setPartnerTypes(bool clear);

    // The steps the endpoint-to-endpoint paths share. A direction is "send"
    // (party 1 writes on the left end) or receive; without undo a failed
    // step leaves accesses, flags and partner types as they are.
    bool connectDirection(CrConErrorC& result, CrConConnectionC* connection, unsigned connId, bool send, bool undo);
    bool connectBothDirections(CrConErrorC& result, CrConConnectionC* connection, unsigned connId, bool undo);
    void disconnectDirection(CrConErrorC& result, bool send, char const* caller);
    void disconnectBothDirections(CrConErrorC& result, char const* caller);
    void removeWriteAccess(CrAceC* ace, bool onlyConnected);
    void removeReadAccess(CrAceC* ace, bool onlyConnected);
    bool restoreDirection(bool send, bool undo, bool writerOnly);

    // The sign goes out of the sender's transmit side towards the peer.
    static bool startSenderDtmf(CrConErrorC& result, CrConDtmfEnum& done, crDspToneEnum sign, CrAceC* sender);
    static bool stopSenderDtmf(CrConErrorC& result, CrConDtmfEnum& done, CrAceC* sender);

    // A party's own transmit slot handed to the channel as the slot that
    // end writes (or, without one, that end's slot made sure of), and back.
    bool ownSlotToChannel(CrAceC* party, CrConChannelC* channel, bool left);
    void channelSlotToOwner(CrAceC* party, CrConChannelC* channel, bool left);

    // What a path with a channel does at those steps; without one the ends
    // are undefined and nothing is handed over.
    virtual CrConChannelEndC channelEnd(bool left) const;
    virtual bool handOverToPath(bool left);
    virtual void handOverToEnd(bool left);

    CrConConnectionC* myConnectionP = nullptr;
    unsigned myConnectionId = 0;
    bool myTxActive = false;
    bool myRxActive = false;
    bool myTxConnected = false;
    bool myRxConnected = false;
    CrConTimeSlotC myRxTimeslot;
    char const* myName;

private:
    CrAceC* writerOf(bool send) const { return send ? myAceP1 : myAceP2; }
    CrAceC* readerOf(bool send) const { return send ? myAceP2 : myAceP1; }
    bool& activeOf(bool send) { return send ? myTxActive : myRxActive; }
    bool& connectedOf(bool send) { return send ? myTxConnected : myRxConnected; }
    void dropDirection(bool send);
    void dropBothDirections();
    void resetAllAccesses();
    void registerParty(CrAceC*& party, CrAceC* ace);

    CrAceC* myAceP1 = nullptr;
    CrAceC* myAceP2 = nullptr;
};

// 1 when the pointer is set; else a ramlog line naming the calling place, 0.
int ChkObjIfNeqNull(void const* object, char const* caller, int place);
